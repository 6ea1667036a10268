#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Every file the program writes or reads is single-byte text (Latin-1, so one byte is one
// character) with CR LF line ends. A character outside Latin-1 is written as "?".
namespace bsql::textfile {

inline const QString kCrLf = QStringLiteral("\r\n");

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Writes the whole file at once; a reader never sees half of it. On failure error says why.
bool writeWhole(const QString& path, const QString& content, QString* error = nullptr);

// As writeWhole, without waiting for the disk: for files that can be made again, such as the
// logs of a marking run, where a wait for each of many files would cost more than the work. A
// reader still never sees half a file.
bool writeWholeUnsynced(const QString& path, const QString& content, QString* error = nullptr);

// Appends to an existing file; a missing file is an error (append does not create it).
bool append(const QString& path, const QString& content, QString* error = nullptr);

// Reads the file and cuts it into lines at CR LF (a lone LF ends a line too). A final line end
// does not make an extra empty line.
std::optional<QStringList> readLines(const QString& path, QString* error = nullptr);

}  // namespace bsql::textfile
