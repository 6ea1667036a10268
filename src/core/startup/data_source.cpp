/*
 * Reads the DBQ line of a data source file and accepts it only when it names the working copy
 * beside that file. checkDataSource records the outcome in a DataSourceCheck, and its error()
 * turns a problem into a connection error. openDataSource runs the check first and opens the named
 * file only when there is no problem.
 */
#include "startup/data_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/text_file.h"
#include "startup/startup.h"

namespace bsql {

namespace {

// The first line with "=" whose key is DBQ, in any case, decides; key and value are trimmed, so "
// dbq = C:\p\x.mdb" gives "C:\p\x.mdb". A DBQ line with an empty value ends the search with an
// empty result, and later DBQ lines are not read.
QString databasePathIn(const QStringList& lines) {
    for (const QString& line : lines) {
        qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(QStringLiteral("DBQ"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

}  // namespace

QString dataSourceDatabasePath(const QString& dsnPath) {
    // With no reason pointer, an unreadable or oversized file simply gives an empty path.
    const auto lines = textfile::readLinesUpTo(dsnPath, kMaxDataSourceBytes, nullptr);
    return lines ? databasePathIn(*lines) : QString();
}

DataSourceCheck checkDataSource(const QString& dsnPath) {
    DataSourceCheck check;
    check.dataSource = dsnPath;
    const QFileInfo dsn(dsnPath);
    const QDir directory = dsn.absoluteDir();
    // Set before any failure return, so every outcome carries the path the file should name.
    check.workingCopy = directory.filePath(kWorkingFileName);
    QString why;
    auto lines =
        dsn.isFile() ? textfile::readLinesUpTo(dsnPath, kMaxDataSourceBytes, &why) : std::nullopt;
    if (!lines) {
        check.problem = DataSourceCheck::Problem::Unreadable;
        // An existing path with no reason from the reader is reported as not a file; a missing
        // path is reported as not existing.
        check.reason =
            dsn.exists()
                ? (why.isEmpty()
                       ? QCoreApplication::translate("bsql::WorkingDatabase", "it is not a file")
                       : why)
                : QCoreApplication::translate("bsql::WorkingDatabase", "it does not exist");
        return check;
    }
    const QString named = databasePathIn(*lines);
    if (named.isEmpty()) {
        check.problem = DataSourceCheck::Problem::NoDatabase;
        return check;
    }
    // A relative DBQ is read from the data source file's own directory.
    const QFileInfo database(directory, named);
    check.named = QDir::cleanPath(database.absoluteFilePath());
    // canonicalFilePath is empty for a folder that does not exist, so the emptiness test keeps two
    // missing folders from comparing equal. Resolving both sides lets another spelling of the same
    // folder pass, while the file name must match exactly.
    const QString namedDirectory = QFileInfo(database.absolutePath()).canonicalFilePath();
    const bool isWorkingCopy =
        database.fileName() == kWorkingFileName && !namedDirectory.isEmpty() &&
        namedDirectory == QFileInfo(directory.absolutePath()).canonicalFilePath();
    if (!isWorkingCopy) check.problem = DataSourceCheck::Problem::OtherDatabase;
    return check;
}

DbError DataSourceCheck::error() const {
    const QString dsn = QDir::toNativeSeparators(dataSource);
    const QString renew =
        QCoreApplication::translate("bsql::WorkingDatabase",
                                    " To renew it, delete %1 and start the program again.")
            .arg(dsn);
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::Unreadable:
            return {kErrorConnection,
                    QCoreApplication::translate("bsql::WorkingDatabase",
                                                "The data source file %1 cannot be read: %2.")
                        .arg(dsn, reason)};
        case Problem::NoDatabase:
            return {kErrorConnection,
                    QCoreApplication::translate(
                        "bsql::WorkingDatabase",
                        "The data source file %1 names no database (it has no DBQ "
                        "line).")
                            .arg(dsn) +
                        renew};
        case Problem::OtherDatabase:
            return {kErrorConnection,
                    QCoreApplication::translate(
                        "bsql::WorkingDatabase",
                        "The data source file %1 names %2, not the working copy %3; "
                        "statements run only on the working copy.")
                            .arg(dsn, QDir::toNativeSeparators(named),
                                 QDir::toNativeSeparators(workingCopy)) +
                        renew};
    }
    return {};
}

std::unique_ptr<WorkingDatabase> openDataSource(const QString& dsnPath, DbError* error) {
    const DataSourceCheck check = checkDataSource(dsnPath);
    // The check always comes before opening, so a file other than the working copy is never
    // opened; the error is written only when a pointer is given.
    if (check.problem != DataSourceCheck::Problem::None) {
        if (error) *error = check.error();
        return nullptr;
    }
    return WorkingDatabase::openFile(check.named, error);
}

}  // namespace bsql
