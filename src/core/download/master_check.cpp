#include "download/master_check.h"

#include <sqlite3.h>

#include <QFile>
#include <QUrl>
#include <memory>
#include <vector>

#include "common/text_file.h"
#include "database/working_database.h"
#include "schema/database_schema.h"

namespace bsql {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace

bool isSoundMaster(const QString& path, QString* problem, MasterCheckDepth depth) {
    {
        // A file of another kind is told apart before the database engine sees it.
        // Opened so that a named pipe or a device is refused rather than waited on; the
        // database engine, which would wait, is only given a path found to be a file.
        QFile file;
        QString why;
        qint64 size = 0;
        if (!textfile::openRegular(file, path, &why, &size)) {
            *problem = QStringLiteral("The file cannot be read: ") + why;
            return false;
        }
        if (file.read(16) != QByteArray("SQLite format 3", 16)) {
            *problem = QStringLiteral("The file is not a database.");
            return false;
        }
        // The working copy may not grow past its bound, so a larger master could not even be
        // copied into one that works; and every start copies it.
        if (size > limits::kDatabaseBytes) {
            *problem =
                QStringLiteral(
                    "The database is %1, larger than the %2 the program can "
                    "work with.")
                    .arg(textfile::sizeText(size), textfile::sizeText(limits::kDatabaseBytes));
            return false;
        }
    }

    // Immutable and read-only: the check never writes, and no journal appears beside the file.
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("immutable=1"));
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.toEncoded().constData(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (opened != SQLITE_OK) {
        *problem = QStringLiteral("The database cannot be opened: ") + lastError(raw);
        return false;
    }
    // What arrived is untrusted: its schema may not run functions or reach outside the file.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    if (depth == MasterCheckDepth::Whole) {
        Statement integrity = prepare(db.get(), "PRAGMA integrity_check");
        if (!integrity) {
            *problem = QStringLiteral("The database is damaged: ") + lastError(db.get());
            return false;
        }
        QStringList faults;
        int step;
        while ((step = sqlite3_step(integrity.get())) == SQLITE_ROW)
            faults << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0)));
        if (step != SQLITE_DONE) faults << lastError(db.get());
        if (faults != QStringList{QStringLiteral("ok")}) {
            *problem = QStringLiteral("The database is damaged: ") + faults.join("; ");
            return false;
        }
    }

    Statement isTable = prepare(
        db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (!isTable) {
        *problem = QStringLiteral("The database cannot be read: ") + lastError(db.get());
        return false;
    }
    for (const schema::Table& table : schema::tables()) {
        const QByteArray name = table.name().toUtf8();
        sqlite3_reset(isTable.get());
        sqlite3_bind_text(isTable.get(), 1, name.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(isTable.get()) != SQLITE_ROW) {
            *problem = QStringLiteral("The database has no table %1.").arg(table.name());
            return false;
        }
        Statement info = prepare(db.get(), "PRAGMA table_info(" + name + ")");
        QStringList present;
        while (info && sqlite3_step(info.get()) == SQLITE_ROW)
            present << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
        for (const QString& column : table.columnNames()) {
            if (!present.contains(column, Qt::CaseInsensitive)) {
                *problem = QStringLiteral("The table %1 of the database has no column %2.")
                               .arg(table.name(), column);
                return false;
            }
        }
    }
    return true;
}

}  // namespace bsql
