#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

#include "brenvals_core_export.h"

// Every file the program writes or reads is single-byte text (Latin-1, so one byte is one
// character) with CR LF line ends. A character outside Latin-1 is written as "?".
namespace bsql::textfile {

inline const QString kCrLf = QStringLiteral("\r\n");

BRENVALS_CORE_EXPORT QByteArray encode(const QString& text);
BRENVALS_CORE_EXPORT QString decode(const QByteArray& bytes);

// The two ways a whole file is written; with either a reader never sees half of it, and on
// failure error says why. Text is written as encode() writes it, bytes as they are (a file in
// another encoding, such as a UTF-8 question file).

// A file of the program's own (the answer log, the data source, a saved test), in a place the
// program chose: a link there is followed, so a user who keeps the file elsewhere keeps it there.
BRENVALS_CORE_EXPORT bool writeWhole(const QString& path, const QString& text,
                                     QString* error = nullptr);
BRENVALS_CORE_EXPORT bool writeWhole(const QString& path, const QByteArray& bytes,
                                     QString* error = nullptr);

// Whether writeOutput waits until the file is on the disk. Files that can be made again, such
// as the logs of a marking run, need not: a wait for each of many files costs more than the work.
enum class SyncToDisk { Yes, No };

// Every file a user names as an output (a report, a log, a CSV, a question file): a new file
// takes the place of whatever path names, so a link there is replaced, never followed to
// overwrite or create its target; a folder there is refused.
BRENVALS_CORE_EXPORT bool writeOutput(const QString& path, const QString& text,
                                      QString* error = nullptr, SyncToDisk sync = SyncToDisk::Yes);
BRENVALS_CORE_EXPORT bool writeOutput(const QString& path, const QByteArray& bytes,
                                      QString* error = nullptr, SyncToDisk sync = SyncToDisk::Yes);

// A part file (a file being written under a name of its own, renamed when whole) is named with
// partTag(): the id of the process writing it and a random part, "4711-k3x9q0", so that a later
// run can tell the parts of a run that ended early from those of a run still going.
BRENVALS_CORE_EXPORT QString partTag();

// Removes the stale part files in directory: those whose names match pattern and whose writer
// has ended. The pattern's first capture is the process id of partTag(); a name without one
// (from before parts carried it) is stale once it is an hour old. Returns how many went.
BRENVALS_CORE_EXPORT int removeStaleParts(const QString& directory,
                                          const QRegularExpression& pattern);

// Appends to an existing file; a missing file is an error (append does not create it). The
// entry is on the disk when this returns true; on false error says why ("the disk is full ...")
// and the file is as it was.
BRENVALS_CORE_EXPORT bool append(const QString& path, const QString& content,
                                 QString* error = nullptr);

// A write past the system's limit on a file's size (ulimit -f) would end the program with
// SIGXFSZ, and the answer being logged with it. Called once at the start of each program, so such
// a write fails instead (EFBIG) and is reported like a full disk.
BRENVALS_CORE_EXPORT void failWritesPastTheSizeLimit();

// The reason a write failed, for people: a full disk is named as such.
BRENVALS_CORE_EXPORT QString writeErrorText(int errorNumber);

// Opens path for reading, a link followed, so that the open cannot wait: it is opened
// non-blocking and refused unless it is a regular file, so a named pipe (FIFO), a device, a
// socket or a folder is told at once rather than waited on or read without end. On success file
// is open for reading, blocking again, and *size (when given) holds the file's size; on failure
// error says why ("it is a named pipe (FIFO), not a file").
BRENVALS_CORE_EXPORT bool openRegular(QFile& file, const QString& path, QString* error,
                                      qint64* size = nullptr);

// The bytes of a regular file (opened as openRegular opens it). One larger than maxBytes is
// refused ("it is larger than 1 MB") by its size before anything is read, and no more than
// maxBytes + 1 bytes are ever read (a file that grows while it is read).
BRENVALS_CORE_EXPORT std::optional<QByteArray> readUpTo(const QString& path, qint64 maxBytes,
                                                        QString* error);

// Reads the file (opened as openRegular opens it) and cuts it into lines at CR LF (a lone LF
// ends a line too). A final line end does not make an extra empty line. Unbounded: a file from
// elsewhere is read with readLinesUpTo.
BRENVALS_CORE_EXPORT std::optional<QStringList> readLines(const QString& path,
                                                          QString* error = nullptr);

// As readLines, for a file from elsewhere: one larger than maxBytes is refused ("it is larger
// than 1 MB") as readUpTo refuses it. *endsWithLineEnd, when
// given, says whether the last line ended with a line end (false for a file cut short).
BRENVALS_CORE_EXPORT std::optional<QStringList> readLinesUpTo(const QString& path, qint64 maxBytes,
                                                              QString* error,
                                                              bool* endsWithLineEnd = nullptr);

// A size as people read it: "64 MB", "1 KB", "100 bytes".
BRENVALS_CORE_EXPORT QString sizeText(qint64 bytes);

}  // namespace bsql::textfile
