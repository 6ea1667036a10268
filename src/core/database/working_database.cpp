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

namespace bsql {

namespace {

QAtomicInteger<quint64> connectionCounter;

// Read-only pragmas that only describe the schema; every other pragma is refused, since many
// write the schema, change the journal or touch other files.
bool isDescriptivePragma(const char* name) {
    static const char* const kAllowed[] = {"table_info",       "table_xinfo",    "table_list",
                                           "index_list",       "index_info",     "index_xinfo",
                                           "foreign_key_list", "collation_list", "function_list",
                                           "compile_options",  "database_list"};
    if (!name) return false;
    for (const char* a : kAllowed)
        if (sqlite3_stricmp(name, a) == 0) return true;
    return false;
}

int authorize(void* context, int action, const char* arg1, const char* arg2, const char* database,
              const char*) {
    auto* guard = static_cast<detail::GuardState*>(context);
    // Temporary tables, views, indexes and triggers live in the database "temp".
    if (database && sqlite3_stricmp(database, "temp") == 0) guard->temporary = true;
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

// A statement that filled the engine's memory frees it block by block as it ends; left to
// itself the C library gives memory back to the system after nearly each block, one system call
// apiece, which held the window up for most of a second. It keeps freed memory instead, and the
// working database hands it back in one call once a statement has failed.
void keepFreedMemoryForNow() {
#if defined(__GLIBC__)
    static const bool kTrimThresholdSet =
        mallopt(M_TRIM_THRESHOLD, int(2 * limits::kMemoryBytes)) != 0;
    Q_UNUSED(kTrimThresholdSet);
#endif
}

void handFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void applyLimits(sqlite3* handle) {
    keepFreedMemoryForNow();
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, limits::kTextBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, limits::kStatementBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, limits::kExpressionDepth);
    sqlite3_limit(handle, SQLITE_LIMIT_COLUMN, limits::kColumns);
    sqlite3_limit(handle, SQLITE_LIMIT_COMPOUND_SELECT, limits::kCompoundSelects);
    sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, limits::kLikePatternBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, limits::kAttachedDatabases);
    sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, limits::kVariables);
    sqlite3_limit(handle, SQLITE_LIMIT_FUNCTION_ARG, limits::kFunctionArguments);
    sqlite3_limit(handle, SQLITE_LIMIT_TRIGGER_DEPTH, limits::kTriggerDepth);
    // The bound on memory covers the whole process; it also bounds temporary storage, which
    // is kept in memory rather than in files that could fill the disk.
    sqlite3_hard_heap_limit64(limits::kMemoryBytes);
    sqlite3_exec(handle, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_stmt* pageSize = nullptr;
    qint64 bytesPerPage = 4096;
    if (sqlite3_prepare_v2(handle, "PRAGMA page_size", -1, &pageSize, nullptr) == SQLITE_OK &&
        sqlite3_step(pageSize) == SQLITE_ROW)
        bytesPerPage = std::max<qint64>(512, sqlite3_column_int64(pageSize, 0));
    sqlite3_finalize(pageSize);
    const QByteArray maxPages =
        "PRAGMA max_page_count=" + QByteArray::number(limits::kDatabaseBytes / bytesPerPage);
    sqlite3_exec(handle, maxPages.constData(), nullptr, nullptr, nullptr);
}

QString overLimit(const QString& limit) {
    return QCoreApplication::translate("bsql::WorkingDatabase",
                                       "The statement is over the limit on %1.")
        .arg(limit);
}

QString statementTooLong() {
    return overLimit(
        QCoreApplication::translate("bsql::WorkingDatabase", "the length of a statement (%1 bytes)")
            .arg(limits::kStatementBytes));
}

QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg(bytes >> 20);
}

// The engine's refusals at one of the limits, in words that name the limit.
std::optional<QString> limitText(int code, const QString& engineText) {
    auto says = [&](const char* words) {
        return engineText.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    switch (code) {
        case SQLITE_TOOBIG:
            if (says("statement too long")) return statementTooLong();
            return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                         "the length of a text or blob (%1 bytes)")
                                 .arg(limits::kTextBytes));
        case SQLITE_FULL:
            return overLimit(QCoreApplication::translate(
                                 "bsql::WorkingDatabase",
                                 "the size of the working copy of the database (%1)")
                                 .arg(megabytes(limits::kDatabaseBytes))) +
                   QStringLiteral(" (Or the disk is full.)");
        case SQLITE_NOMEM:
            return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                         "the memory a statement may use (%1)")
                                 .arg(megabytes(limits::kMemoryBytes)));
        default:
            break;
    }
    if (says("expression tree is too large") || says("parser stack overflow"))
        return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                     "the depth of nested expressions (%1 levels)")
                             .arg(limits::kExpressionDepth));
    if (says("too many columns") || says("too many terms in ORDER BY") ||
        says("too many terms in GROUP BY"))
        return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                     "the number of columns or terms (%1)")
                             .arg(limits::kColumns));
    if (says("too many terms in compound SELECT"))
        return overLimit(QCoreApplication::translate(
                             "bsql::WorkingDatabase",
                             "the number of SELECTs joined by UNION, INTERSECT or EXCEPT (%1)")
                             .arg(limits::kCompoundSelects));
    if (says("LIKE or GLOB pattern too complex"))
        return overLimit(
            QCoreApplication::translate("bsql::WorkingDatabase",
                                        "the length of a LIKE or GLOB pattern (%1 characters)")
                .arg(limits::kLikePatternBytes));
    if (says("too many attached databases"))
        return overLimit(
            QCoreApplication::translate("bsql::WorkingDatabase", "attached databases (%1)")
                .arg(limits::kAttachedDatabases));
    if (says("too many arguments on function"))
        return overLimit(
            QCoreApplication::translate("bsql::WorkingDatabase", "the arguments of a function (%1)")
                .arg(limits::kFunctionArguments));
    if (says("too many SQL variables") || says("variable number must be between"))
        return overLimit(QStringLiteral("parameters (%1)").arg(limits::kVariables));
    if (says("too many levels of trigger recursion"))
        return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                     "triggers that fire triggers (%1 levels)")
                             .arg(limits::kTriggerDepth));
    return std::nullopt;
}

// A character that no keyboard types into the statement box; the engine would end the
// statement at a NUL and run only the part before it.
std::optional<QChar> controlCharacter(const QString& statement) {
    for (QChar c : statement) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
        if (c.category() == QChar::Other_Control) return c;
    }
    return std::nullopt;
}

// True when the %c conversions of a printf() format stay within the text limit. A %c repeated
// by its precision is built one character at a time and is not stopped by the limit until it
// is done, which takes seconds for a precision of a billion.
bool formatWithinLimits(const unsigned char* format, int argc, sqlite3_value** argv) {
    int next = 1;
    auto argument = [&]() -> sqlite3_int64 {
        const sqlite3_int64 value = next < argc ? sqlite3_value_int64(argv[next]) : 0;
        ++next;
        return value;
    };
    auto digits = [](const unsigned char*& p) {
        sqlite3_int64 value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = std::min<sqlite3_int64>(value * 10 + (*p - '0'), 1LL << 40);
        return value;
    };
    for (const unsigned char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '!' || *p == '0' ||
               *p == ',')
            ++p;
        if (*p == '*') {
            argument();
            ++p;
        } else {
            digits(p);
        }
        sqlite3_int64 precision = 0;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                precision = std::llabs(argument());
                ++p;
            } else {
                precision = digits(p);
            }
        }
        while (*p == 'l') ++p;
        if (!*p) break;
        if (*p == '%') continue;
        if (*p == 'c' && precision > limits::kTextBytes) return false;
        argument();
    }
    return true;
}

}  // namespace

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

WorkingDatabase::WorkingDatabase(QString name, QString path)
    : name_(std::move(name)), path_(std::move(path)) {}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openFile(const QString& databasePath,
                                                           DbError* error) {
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
    auto self = openConnection(QStringLiteral(":memory:"), QString(), error);
    if (!self || !self->restoreImage(image, error)) return nullptr;
    // The engine reads an image only when a statement needs it; a bad one is caught here.
    sqlite3* handle = nativeHandle(self->connection());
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
    sqlite3* handle = path_.isEmpty() ? nativeHandle(connection()) : nullptr;
    if (!handle) {
        if (error)
            *error = {kErrorConnection,
                      QCoreApplication::translate(
                          "bsql::WorkingDatabase",
                          "Only an in-memory database can be renewed from an image.")};
        return false;
    }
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
    runUnguarded([&](sqlite3* db) {
        dropConnectionState(db);
        rc = sqlite3_deserialize(db, "main", bytes, image.size(), image.size(),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        // The size limit belongs to the database just taken in.
        if (rc == SQLITE_OK) applyLimits(db);
    });
    if (rc != SQLITE_OK) {
        if (error)
            *error = {rc, QCoreApplication::translate("bsql::WorkingDatabase",
                                                      "The database image cannot be taken in: %1.")
                              .arg(QString::fromUtf8(sqlite3_errstr(rc)))};
        return false;
    }
    return true;
}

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
    if (!sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!guard_.temporary) return;
    guard_.temporary = false;
    std::vector<QByteArray> drops;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(handle,
                           "SELECT type, name FROM temp.sqlite_schema WHERE type IN "
                           "('table', 'view', 'trigger')",
                           -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
            QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
            name.replace('"', "\"\"");
            drops.push_back("DROP " + type + " IF EXISTS temp.\"" + name + '"');
        }
    }
    sqlite3_finalize(list);
    for (const QByteArray& drop : drops)
        sqlite3_exec(handle, drop.constData(), nullptr, nullptr, nullptr);
}

std::unique_ptr<WorkingDatabase> WorkingDatabase::openConnection(const QString& databaseName,
                                                                 const QString& path,
                                                                 DbError* error) {
    // Qt keeps connection names for the whole process: each connection gets a name of its own.
    QString name = QStringLiteral("brenvals-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    std::unique_ptr<WorkingDatabase> self(new WorkingDatabase(name, path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseName);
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
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        applyLimits(handle);
        for (const char* function : {"printf", "format"})
            sqlite3_create_function(handle, function, -1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    self.get(), &WorkingDatabase::guardedFormat, nullptr, nullptr);
        sqlite3_set_authorizer(handle, authorize, &self->guard_);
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
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    for (sqlite3_stmt* statement : formatStatements_) sqlite3_finalize(statement);
    sqlite3_close(formatter_);
}

QSqlDatabase WorkingDatabase::connection() const {
    return QSqlDatabase::database(name_, false);
}

void WorkingDatabase::setProgressCallback(ProgressCallback callback, void* context) {
    progress_ = callback;
    progressContext_ = context;
}

void WorkingDatabase::setTimeLimit(int seconds) {
    timeLimitSeconds_ = seconds;
}

bool WorkingDatabase::onProgress() {
    if (interrupted_) return false;
    if (timeLimitSeconds_ > 0 && clock_.isValid() &&
        clock_.elapsed() >= qint64(timeLimitSeconds_) * 1000) {
        timedOut_ = true;
        interrupted_ = true;
        return false;
    }
    if (progress_ && !progress_(progressContext_)) {
        interrupted_ = true;
        return false;
    }
    return true;
}

sqlite3_stmt* WorkingDatabase::formatStatement(int argc, QString* error) {
    if (!formatter_) {
        if (sqlite3_open_v2(":memory:", &formatter_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                            nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(formatter_));
            sqlite3_close(formatter_);
            formatter_ = nullptr;
            return nullptr;
        }
        applyLimits(formatter_);
    }
    sqlite3_stmt*& statement = formatStatements_[argc];
    if (!statement) {
        QByteArray sql = "SELECT printf(?1";
        for (int i = 2; i <= argc; ++i) sql += ",?" + QByteArray::number(i);
        sql += ')';
        if (sqlite3_prepare_v2(formatter_, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(formatter_));
            return nullptr;
        }
    }
    return statement;
}

void WorkingDatabase::guardedFormat(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* self = static_cast<WorkingDatabase*>(sqlite3_user_data(context));
    if (argc < 1 || argc > limits::kFunctionArguments) return;  // NULL, as the engine's own
    const unsigned char* format = sqlite3_value_text(argv[0]);
    if (!format) return;
    if (!formatWithinLimits(format, argc, argv)) {
        sqlite3_result_error_toobig(context);
        return;
    }
    QString why;
    sqlite3_stmt* statement = self->formatStatement(argc, &why);
    if (!statement) {
        const QByteArray text = why.toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
        return;
    }
    for (int i = 0; i < argc; ++i) sqlite3_bind_value(statement, i + 1, argv[i]);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) {
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    } else if (step == SQLITE_TOOBIG) {
        sqlite3_result_error_toobig(context);
    } else if (step == SQLITE_NOMEM) {
        sqlite3_result_error_nomem(context);
    } else {
        sqlite3_result_error(context, sqlite3_errmsg(self->formatter_), -1);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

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
        refusal = {kErrorRefused, kRefusedText};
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
    if (guard_.refused) return {kErrorRefused, kRefusedText};
    if (timedOut_) return timeLimitError(timeLimitSeconds_);
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().trimmed();
    if (!ok || number == 0) number = SQLITE_ERROR;
    // The driver runs one statement at a time and says so only in its own words.
    if (number == SQLITE_MISUSE && e.driverText().contains(QLatin1String("multiple statements")))
        return {kErrorMultipleStatements,
                QCoreApplication::translate(
                    "bsql::WorkingDatabase",
                    "Only one statement can run at a time: remove the \";\" and what "
                    "follows it.")};
    if (auto limit = limitText(number, text)) return {number, *limit};
    if (text.isEmpty() || text == QLatin1String("not an error")) text = e.driverText().trimmed();
    if (text.isEmpty())
        text = QCoreApplication::translate("bsql::WorkingDatabase",
                                           "The database could not run the statement (error %1).")
                   .arg(number);
    return {number, text};
}

void WorkingDatabase::startStatement() {
    guard_.refused = false;
    interrupted_ = false;
    timedOut_ = false;
    clock_.start();
}

std::optional<QSqlQuery> WorkingDatabase::query(const QString& statement, DbError* error) {
    if (refuse(statement, error)) return std::nullopt;
    startStatement();
    QSqlQuery q(connection());
    if (!q.exec(toEngineDialect(statement))) {
        if (error) *error = errorOf(q.lastError());
        handFreedMemoryBack();
        return std::nullopt;
    }
    return q;
}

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
            q.finish();
        }
    }
    if (path_.isEmpty()) runUnguarded([this](sqlite3* handle) { dropConnectionState(handle); });
    return ok;
}

}  // namespace bsql
