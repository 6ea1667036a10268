#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "brenvals_core_export.h"

namespace bsql {

// The files a run reads, each known by its device and inode, so that any path can be asked
// whether it names one of them (through a link, a hard link or another spelling) with one stat.
class BRENVALS_CORE_EXPORT FileIdentities {
public:
    // A path that does not name an existing file is not taken; of paths to one file, the first
    // added is the one find gives.
    void add(const QString& path);
    // The path added for the file that path names, if any.
    std::optional<QString> find(const QString& path) const;

private:
    std::map<std::pair<unsigned long long, unsigned long long>, QString> files_;
};

}  // namespace bsql
