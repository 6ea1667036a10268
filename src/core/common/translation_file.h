#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "brenvals_core_export.h"

// The check of a compiled translation (.qm, as lrelease writes it) before it is handed to Qt,
// which reads the file's offsets and lengths as they stand: a damaged file would make it read
// past the end, divide by zero or load further files the translation names.
namespace bsql::translationfile {

// A translation larger than this is refused unread; the program's own are a few hundred KB.
inline constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

// Why data is not a sound translation (its first fault, in English), or nullopt when every
// section lies within the file, every message and every context entry ends inside its section,
// every message offset points at a message and no other file is named.
BRENVALS_CORE_EXPORT std::optional<QString> whyUnsound(QByteArrayView data);

}  // namespace bsql::translationfile
