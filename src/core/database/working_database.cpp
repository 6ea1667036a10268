/*
 * Wraps one Qt SQLite connection to a working copy of a database, opened either on a file in WAL
 * mode or in memory from an image. openConnection sets the connection up with limits, a guarded
 * printf, the authorizer and a progress handler. query and execute first pass a statement through
 * refuse, then through startStatement, which resets the guard flags and the clock. Failures are
 * turned into messages by errorOf, which reads those flags. On an in-memory copy, execute
 * afterwards clears any leftover transaction and temporary objects through runUnguarded, which
 * lifts the guard, the progress callback and the time limit while that internal work runs.
 */
#include "database/working_database.h"

#include <sqlite3.h>

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <utility>
#include <vector>

#include "common/text_file.h"
#include "database/dialect.h"
#include "database/engine_limits.h"
#include "database/format_guard.h"
#include "database/statement_guard.h"

namespace bsql {

using detail::applyLimits;
using detail::authorize;
using detail::controlCharacter;
using detail::handFreedMemoryBack;
using detail::limitText;
using detail::refusedStatementText;
using detail::statementTooLong;

namespace {

// Atomic, so connections opened on different threads still get distinct names.
QAtomicInteger<quint64> connectionCounter;

// Returns null unless the Qt driver exposes its handle with the type name "sqlite3*". Callers
// treat null as a connection they cannot configure.
sqlite3* nativeHandle(const QSqlDatabase& db) {
    QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

}  // namespace

// For example, 1 gives "after 1 second" and 30 gives "after 30 seconds".
DbError timeLimitError(int seconds) {
    return {SQLITE_INTERRUPT,
            QCoreApplication::translate("bsql::WorkingDatabase",
                                        "The statement was stopped after %1 %2 (time limit).")
                .arg(seconds)
                .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"))};
}

DbError stoppedByUserError() {
    return {SQLITE_INTERRUPT,
            QCoreApplication::translate("bsql::WorkingDatabase",
                                        "The statement was stopped by the user.")};
}

DbError untranslatedStatementError() {
    return {kErrorUntranslated,
            QCoreApplication::translate(
                "bsql::WorkingDatabase",
                "The statement could not be translated to the names of the database: "
                "a SELECT needs FROM followed by the tables it reads.")};
}

// Only stores the name and path. openConnection does all the setup.
WorkingDatabase::WorkingDatabase(QString name, QString path)
    : name_(std::move(name)), path_(std::move(path)) {}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openFile(const QString& databasePath,
                                                           DbError* error) {
    // Checked before opening so that a missing file gets a message with its own path.
    if (!QFileInfo(databasePath).isFile()) {
        if (error)
            *error = {kErrorConnection,
                      QCoreApplication::translate("bsql::WorkingDatabase",
                                                  "Could not find the database file %1.")
                          .arg(QDir::toNativeSeparators(databasePath))};
        return nullptr;
    }
    // mode=rw: a missing or vanished file is an error, never a new empty database.
    return openConnection(QUrl::fromLocalFile(QFileInfo(databasePath).absoluteFilePath())
                                  .toString(QUrl::FullyEncoded) +
                              QStringLiteral("?mode=rw"),
                          databasePath, error);
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openImage(const QByteArray& image,
                                                            DbError* error) {
    // The empty path marks the copy as in-memory, which restoreImage requires.
    auto self = openConnection(QStringLiteral(":memory:"), QString(), error);
    if (!self || !self->restoreImage(image, error)) return nullptr;
    // The engine reads an image only when a statement needs it; a bad one is caught here.
    sqlite3* handle = nativeHandle(self->connection());
    // Reading the schema forces the engine to parse the image now, instead of failing at the first
    // real statement.
    if (sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = {kErrorConnection,
                      QCoreApplication::translate("bsql::WorkingDatabase",
                                                  "The database image cannot be read: %1.")
                          .arg(QString::fromUtf8(sqlite3_errmsg(handle)))};
        return nullptr;
    }
    return self;
}

bool WorkingDatabase::restoreImage(const QByteArray& image, DbError* error) {
    // An empty path_ marks an in-memory copy. A file-backed copy is refused here.
    sqlite3* handle = path_.isEmpty() ? nativeHandle(connection()) : nullptr;
    if (!handle) {
        if (error)
            *error = {kErrorConnection,
                      QCoreApplication::translate(
                          "bsql::WorkingDatabase",
                          "Only an in-memory database can be renewed from an image.")};
        return false;
    }
    // The buffer comes from the engine's allocator because SQLITE_DESERIALIZE_FREEONCLOSE hands it
    // to the engine, which later frees it itself.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(quint64(image.size())));
    if (!bytes) {
        if (error)
            *error = {SQLITE_NOMEM,
                      QCoreApplication::translate("bsql::WorkingDatabase", "Out of memory.")};
        return false;
    }
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    // A file in WAL mode says so in its header; in memory there is no WAL, and the header would
    // make every read fail.
    if (image.size() >= 100 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    // Taking the image in attaches it internally, which the guard would refuse.
    int rc = SQLITE_MISUSE;
    // dropConnectionState first ends any open transaction and drops temporary objects that
    // belonged to the contents being replaced.
    runUnguarded([&](sqlite3* db) {
        dropConnectionState(db);
        // The database size equals the buffer size. RESIZEABLE lets the engine grow the buffer as
        // writes need it, and FREEONCLOSE gives the buffer to the engine, so it is not freed here.
        rc = sqlite3_deserialize(db, "main", bytes, image.size(), image.size(),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        // The size limit belongs to the database just taken in.
        if (rc == SQLITE_OK) applyLimits(db);
    });
    // rc is still SQLITE_MISUSE when runUnguarded found no handle and never ran the work.
    if (rc != SQLITE_OK) {
        if (error)
            *error = {rc, QCoreApplication::translate("bsql::WorkingDatabase",
                                                      "The database image cannot be taken in: %1.")
                              .arg(QString::fromUtf8(sqlite3_errstr(rc)))};
        return false;
    }
    return true;
}

// The authorizer is removed and startStatement clears the flags. The progress callback and time
// limit are swapped out so that internal work cannot be stopped by the user or the clock. All of
// them are restored afterwards, and the authorizer goes back on the same guard_.
void WorkingDatabase::runUnguarded(const std::function<void(sqlite3*)>& work) {
    sqlite3* handle = nativeHandle(connection());
    if (!handle) return;
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    startStatement();
    const ProgressCallback progress = std::exchange(progress_, nullptr);
    const int timeLimitSeconds = std::exchange(timeLimitSeconds_, 0);
    work(handle);
    progress_ = progress;
    timeLimitSeconds_ = timeLimitSeconds;
    sqlite3_set_authorizer(handle, authorize, &guard_);
}

// The desktop program runs each change on a connection of its own, which closes after it; an
// in-memory copy keeps one connection for all statements. So what a statement leaves on the
// connection, an open transaction or temporary tables and views, goes as it would with the
// connection, and can reach neither a later statement nor the next answer file.
void WorkingDatabase::dropConnectionState(sqlite3* handle) {
    // sqlite3_get_autocommit returns 0 inside a transaction, and the rollback discards that
    // transaction.
    if (!sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    // authorize sets this flag whenever a statement touches the "temp" database. Without it there
    // is nothing to drop, and the flag is cleared before the drops run.
    if (!guard_.temporary) return;
    guard_.temporary = false;
    std::vector<QByteArray> drops;
    sqlite3_stmt* list = nullptr;
    // Indexes are not listed, because dropping their table drops them too.
    if (sqlite3_prepare_v2(handle,
                           "SELECT type, name FROM temp.sqlite_schema WHERE type IN "
                           "('table', 'view', 'trigger')",
                           -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
            QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
            // Inside a quoted identifier a double quote is doubled, so a"b becomes "a""b".
            name.replace('"', "\"\"");
            drops.push_back("DROP " + type + " IF EXISTS temp.\"" + name + '"');
        }
    }
    // The names are collected and the listing statement is finalized before any DROP runs, so the
    // schema does not change while that statement is still reading it.
    sqlite3_finalize(list);
    // IF EXISTS is needed because dropping a table also drops its triggers, which may come later
    // in the list.
    for (const QByteArray& drop : drops)
        sqlite3_exec(handle, drop.constData(), nullptr, nullptr, nullptr);
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openConnection(const QString& databaseName,
                                                                 const QString& path,
                                                                 DbError* error) {
    // Qt keeps connection names for the whole process: each connection gets a name of its own.
    QString name = QStringLiteral("brenvals-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    // If a step below fails, returning drops self, and its destructor removes the Qt connection
    // that was registered under this name.
    std::unique_ptr<WorkingDatabase> self(new WorkingDatabase(name, path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseName);
        // QSQLITE_OPEN_URI lets the file URI and its ?mode=rw be read. The busy timeout waits up
        // to 3000 ms for locks held by other connections.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            if (error) *error = self->errorOf(db.lastError());
            return nullptr;
        }
        sqlite3* handle = nativeHandle(db);
        if (!handle) {
            if (error)
                *error = {kErrorConnection,
                          QCoreApplication::translate("bsql::WorkingDatabase",
                                                      "Unsupported database driver.")};
            return nullptr;
        }
        // Readers must never block writers: the results grid may hold a half-read result
        // while the next statement changes the database over another connection.
        if (!path.isEmpty())
            sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // Extension loading is turned off at the C level as well. DEFENSIVE stops statements from
        // writing the schema tables or the raw file directly.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        applyLimits(handle);
        // Both names are registered with any number of arguments and with this object as user
        // data, which guardedFormat reads back.
        for (const char* function : {"printf", "format"})
            sqlite3_create_function(handle, function, -1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    self.get(), &WorkingDatabase::guardedFormat, nullptr, nullptr);
        // guard_ lives in the heap-allocated object, so its address stays valid for the life of
        // the connection.
        sqlite3_set_authorizer(handle, authorize, &self->guard_);
        // The callback runs every kStepsPerProgressCall engine steps. A nonzero return interrupts
        // the statement, which then fails with SQLITE_INTERRUPT.
        sqlite3_progress_handler(
            handle, limits::kStepsPerProgressCall,
            [](void* context) -> int {
                return static_cast<WorkingDatabase*>(context)->onProgress() ? 0 : 1;
            },
            self.get());
    }
    return self;
}

WorkingDatabase::~WorkingDatabase() {
    {
        // The QSqlDatabase copy is scoped so that it is gone before removeDatabase, which expects
        // no copies of the connection to remain.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    // The cached format statements belong to formatter_ and are finalized before it closes.
    // Closing a null formatter_ does nothing.
    for (sqlite3_stmt* statement : formatStatements_) sqlite3_finalize(statement);
    sqlite3_close(formatter_);
}

QSqlDatabase WorkingDatabase::connection() const {
    // false: looks the connection up by name without opening it.
    return QSqlDatabase::database(name_, false);
}

void WorkingDatabase::setProgressCallback(ProgressCallback callback, void* context) {
    progress_ = callback;
    progressContext_ = context;
}

void WorkingDatabase::setTimeLimit(int seconds) {
    timeLimitSeconds_ = seconds;
}

// Once interrupted, every later call also stops the statement, until startStatement clears the
// flag. A time limit of 0 means no limit. With 5 seconds, the statement stops at the first call
// after 5000 ms.
bool WorkingDatabase::onProgress() {
    if (interrupted_) return false;
    if (timeLimitSeconds_ > 0 && clock_.isValid() &&
        clock_.elapsed() >= qint64(timeLimitSeconds_) * 1000) {
        timedOut_ = true;
        interrupted_ = true;
        return false;
    }
    // The time limit is checked first, so timedOut_ is set even when the user callback would also
    // have stopped the statement.
    if (progress_ && !progress_(progressContext_)) {
        interrupted_ = true;
        return false;
    }
    return true;
}

// Returns true when the statement must not run, and fills error if it is given. The checks run in
// order: empty, control character, refused statement, then the byte length of the statement after
// dialect translation.
bool WorkingDatabase::refuse(const QString& statement, DbError* error) const {
    DbError refusal;
    if (statement.trimmed().isEmpty()) {
        refusal = {kErrorNothingToRun,
                   QCoreApplication::translate("bsql::WorkingDatabase",
                                               "There is nothing to run: the statement is empty.")};
    } else if (auto c = controlCharacter(statement)) {
        refusal = {kErrorControlCharacter,
                   QCoreApplication::translate(
                       "bsql::WorkingDatabase",
                       "The statement holds a control character (code %1) that cannot "
                       "be typed; nothing was run. Remove it and type the statement "
                       "again.")
                       .arg(c->unicode())};
    } else if (isRefusedStatement(statement)) {
        refusal = {kErrorRefused, refusedStatementText()};
    } else if (toEngineDialect(statement).toUtf8().size() > limits::kStatementBytes) {
        // Checked here as well, since the driver reports the engine's refusal without its words.
        refusal = {SQLITE_TOOBIG, statementTooLong()};
    } else {
        return false;
    }
    if (error) *error = refusal;
    return true;
}

DbError WorkingDatabase::errorOf(const QSqlError& e) const {
    // A refusal by the authorizer reaches Qt only as the engine's generic error, so the guard flag
    // takes precedence, followed by the time limit.
    if (guard_.refused) return {kErrorRefused, refusedStatementText()};
    if (timedOut_) return timeLimitError(timeLimitSeconds_);
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().trimmed();
    // A driver code that is missing, not a number or zero is reported as SQLITE_ERROR.
    if (!ok || number == 0) number = SQLITE_ERROR;
    // The driver runs one statement at a time and says so only in its own words.
    if (number == SQLITE_MISUSE && e.driverText().contains(QLatin1String("multiple statements")))
        return {kErrorMultipleStatements,
                QCoreApplication::translate(
                    "bsql::WorkingDatabase",
                    "Only one statement can run at a time: remove the \";\" and what "
                    "follows it.")};
    // The code and the engine's words are checked for a named limit before any generic text is
    // used.
    if (auto limit = limitText(number, text)) return {number, *limit};
    // "not an error" is the engine's text for no error, so the driver's own words are used
    // instead.
    if (text.isEmpty() || text == QLatin1String("not an error")) text = e.driverText().trimmed();
    if (text.isEmpty())
        text = QCoreApplication::translate("bsql::WorkingDatabase",
                                           "The database could not run the statement (error %1).")
                   .arg(number);
    return {number, text};
}

// Must run before each statement: it clears the flags left by the previous one and starts the
// clock that onProgress measures.
void WorkingDatabase::startStatement() {
    guard_.refused = false;
    interrupted_ = false;
    timedOut_ = false;
    clock_.start();
}

// On success the returned query may still be stepping through rows, so no connection state is
// dropped here.
std::optional<QSqlQuery> WorkingDatabase::query(const QString& statement, DbError* error) {
    if (refuse(statement, error)) return std::nullopt;
    startStatement();
    QSqlQuery q(connection());
    if (!q.exec(toEngineDialect(statement))) {
        if (error) *error = errorOf(q.lastError());
        // Only a failed statement triggers a trim, because that is when a statement may have
        // filled the memory bound.
        handFreedMemoryBack();
        return std::nullopt;
    }
    return q;
}

// The query is scoped so that it is finished and destroyed before dropConnectionState runs on the
// same connection.
bool WorkingDatabase::execute(const QString& statement, DbError* error, int* rowsAffected) {
    if (refuse(statement, error)) return false;
    startStatement();
    bool ok = false;
    {
        QSqlQuery q(connection());
        ok = q.exec(toEngineDialect(statement));
        if (!ok) {
            if (error) *error = errorOf(q.lastError());
            handFreedMemoryBack();
        } else {
            if (rowsAffected) *rowsAffected = q.numRowsAffected();
            // finish ends the statement so that it no longer holds the connection.
            q.finish();
        }
    }
    // Runs after every execute on an in-memory copy, whether or not the statement succeeded.
    if (path_.isEmpty()) runUnguarded([this](sqlite3* handle) { dropConnectionState(handle); });
    return ok;
}

}  // namespace bsql
