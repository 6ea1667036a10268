#include "database/working_database.h"

#include <sqlite3.h>

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include "common/text_file.h"
#include "database/dialect.h"

namespace bsql {

namespace {

QAtomicInteger<quint64> connectionCounter;

// Read-only pragmas that only describe the schema; every other pragma is refused, since many
// write the schema, change the journal or touch other files.
bool isDescriptivePragma(const char* name) {
    static const char* const allowed[] = {"table_info",       "table_xinfo",    "table_list",
                                          "index_list",       "index_info",     "index_xinfo",
                                          "foreign_key_list", "collation_list", "function_list",
                                          "compile_options",  "database_list"};
    if (!name) return false;
    for (const char* a : allowed)
        if (sqlite3_stricmp(name, a) == 0) return true;
    return false;
}

int authorize(void* context, int action, const char* arg1, const char* arg2, const char*,
              const char*) {
    auto* guard = static_cast<detail::GuardState*>(context);
    bool deny = false;
    switch (action) {
        case SQLITE_ATTACH:
            // An empty name is a private temporary database (VACUUM uses one); any file is refused.
            deny = !(arg1 && arg1[0] == '\0');
            break;
        case SQLITE_DETACH:
            deny = true;
            break;
        case SQLITE_PRAGMA:
            deny = !isDescriptivePragma(arg1);
            break;
        case SQLITE_FUNCTION:
            deny = arg2 && (sqlite3_stricmp(arg2, "load_extension") == 0 ||
                            sqlite3_stricmp(arg2, "fts3_tokenizer") == 0);
            break;
        default:
            break;
    }
    if (deny) {
        guard->refused = true;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

sqlite3* nativeHandle(const QSqlDatabase& db) {
    QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

const QString kRefusedText = QStringLiteral(
    "This statement is not allowed: statements may only read and change the working copy of "
    "the database (ATTACH, DETACH, VACUUM INTO, loading extensions and pragmas that change "
    "the database or its files are refused).");

}  // namespace

QString dataSourceDatabasePath(const QString& dsnPath) {
    auto lines = textfile::readLines(dsnPath);
    if (!lines) return {};
    for (const QString& line : *lines) {
        qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(QStringLiteral("DBQ"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

WorkingDatabase::WorkingDatabase(QString name, QString path)
    : name_(std::move(name)), path_(std::move(path)) {}

std::unique_ptr<WorkingDatabase> WorkingDatabase::open(const QString& dsnPath, DbError* error) {
    QString database = dataSourceDatabasePath(dsnPath);
    if (database.isEmpty()) {
        if (error)
            *error = {kErrorConnection,
                      QStringLiteral("The data source file %1 names no database (no DBQ line).")
                          .arg(dsnPath)};
        return nullptr;
    }
    return openFile(database, error);
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openFile(const QString& databasePath,
                                                           DbError* error) {
    if (!QFileInfo(databasePath).isFile()) {
        if (error)
            *error = {kErrorConnection,
                      QStringLiteral("Could not find the database file %1.").arg(databasePath)};
        return nullptr;
    }
    QString name = QStringLiteral("brenvals-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    std::unique_ptr<WorkingDatabase> self(new WorkingDatabase(name, databasePath));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // mode=rw: a missing or vanished file is an error, never a new empty database.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(databasePath).absoluteFilePath())
                               .toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            if (error) *error = self->errorOf(db.lastError());
            return nullptr;
        }
        sqlite3* handle = nativeHandle(db);
        if (!handle) {
            if (error) *error = {kErrorConnection, QStringLiteral("Unsupported database driver.")};
            return nullptr;
        }
        // Readers must never block writers: the results grid may hold a half-read result
        // while the next statement changes the database over another connection.
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_set_authorizer(handle, authorize, &self->guard_);
        sqlite3_progress_handler(
            handle, 1000,
            [](void* context) -> int {
                auto* me = static_cast<WorkingDatabase*>(context);
                if (me->interrupted_) return 1;
                if (me->progress_ && !me->progress_(me->progressContext_)) {
                    me->interrupted_ = true;
                    return 1;
                }
                return 0;
            },
            self.get());
    }
    return self;
}

WorkingDatabase::~WorkingDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase WorkingDatabase::connection() const {
    return QSqlDatabase::database(name_, false);
}

void WorkingDatabase::interrupt() {
    interrupted_ = true;
    if (sqlite3* handle = nativeHandle(connection())) sqlite3_interrupt(handle);
}

void WorkingDatabase::setProgressCallback(ProgressCallback callback, void* context) {
    progress_ = callback;
    progressContext_ = context;
}

bool WorkingDatabase::refuse(const QString& statement, DbError* error) const {
    if (!isRefusedStatement(statement)) return false;
    if (error) *error = {kErrorRefused, kRefusedText};
    return true;
}

DbError WorkingDatabase::errorOf(const QSqlError& e) const {
    if (guard_.refused) return {kErrorRefused, kRefusedText};
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (!ok || number == 0) number = SQLITE_ERROR;
    return {number, text.trimmed()};
}

std::optional<QSqlQuery> WorkingDatabase::query(const QString& statement, DbError* error) {
    if (refuse(statement, error)) return std::nullopt;
    guard_.refused = false;
    interrupted_ = false;
    QSqlQuery q(connection());
    if (!q.exec(ToEngineDialect(statement))) {
        if (error) *error = errorOf(q.lastError());
        return std::nullopt;
    }
    return q;
}

bool WorkingDatabase::execute(const QString& statement, DbError* error, int* rowsAffected) {
    if (refuse(statement, error)) return false;
    guard_.refused = false;
    interrupted_ = false;
    QSqlQuery q(connection());
    if (!q.exec(ToEngineDialect(statement))) {
        if (error) *error = errorOf(q.lastError());
        return false;
    }
    if (rowsAffected) *rowsAffected = q.numRowsAffected();
    q.finish();
    return true;
}

}  // namespace bsql
