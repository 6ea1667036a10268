#include "common/file_identity.h"

#include <sys/stat.h>

#include <QFile>
#include <optional>

namespace bsql {

namespace {

std::optional<std::pair<unsigned long long, unsigned long long>> identity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return std::pair<unsigned long long, unsigned long long>{info.st_dev, info.st_ino};
}

}  // namespace

void FileIdentities::add(const QString& path) {
    if (const auto id = identity(path)) files_.emplace(*id, path);
}

std::optional<QString> FileIdentities::find(const QString& path) const {
    const auto id = identity(path);
    if (!id) return std::nullopt;
    const auto found = files_.find(*id);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

}  // namespace bsql
