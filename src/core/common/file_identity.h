#pragma once

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "brenvals_core_export.h"

namespace bsql {

// The files a run reads or will write, so that any path can be asked whether it names one of
// them (through a link, a hard link or another spelling) with one stat. A file that exists is
// known by its device and inode; every path also by its place: its folder as the system resolves
// it and its name, so that a file the run has not written yet is known too.
class BRENVALS_CORE_EXPORT FileIdentities {
public:
    // Of paths to one file, the first added is the one find gives.
    void add(const QString& path);
    // The path added for the file that path names, if any.
    std::optional<QString> find(const QString& path) const;

private:
    std::map<std::pair<unsigned long long, unsigned long long>, QString> files_;
    std::map<QString, QString> places_;
};

// Where path leads when a file is written there: its folder with every link resolved (as far as
// the folders exist) and its name. Two spellings of one place give the same text.
BRENVALS_CORE_EXPORT QString placeOf(const QString& path);

}  // namespace bsql
