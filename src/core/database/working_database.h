#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "brenvals_core_export.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace bsql {

namespace detail {
struct BRENVALS_CORE_EXPORT GuardState {
    bool refused = false;    // the last statement was refused by the authorizer
    bool temporary = false;  // a statement touched the temporary tables, views or triggers
};
}  // namespace detail

// A failure as the user sees it: the database's error number and its message text.
struct BRENVALS_CORE_EXPORT DbError {
    int number = 0;
    QString text;
    // "number text", the form shown in the message field.
    QString display() const { return QString::number(number) + QLatin1Char(' ') + text; }
};

// Error numbers of our own, above the engine's range.
inline constexpr int kErrorConnection = 3044;          // the data source names no usable database
inline constexpr int kErrorRefused = 3033;             // the guard refused the statement
inline constexpr int kErrorNothingToRun = 3129;        // the statement is empty
inline constexpr int kErrorUntranslated = 3131;        // a SELECT the translation could not read
inline constexpr int kErrorMultipleStatements = 3142;  // text after the end of the statement
inline constexpr int kErrorControlCharacter = 3075;    // a character no one types

// The bounds within which every statement runs, so that a statement on the teaching database (a
// few hundred rows) fails at once with a message naming the bound instead of running for long,
// filling memory or filling the disk.
namespace limits {
inline constexpr int kTextBytes = 10'000;       // a string or blob, and a row
inline constexpr int kStatementBytes = 10'000;  // the statement's text
inline constexpr int kExpressionDepth = 100;    // nesting of an expression
inline constexpr int kColumns = 100;            // columns of a table, result, index, ORDER BY
inline constexpr int kCompoundSelects = 10;     // SELECTs joined by UNION, INTERSECT, EXCEPT
inline constexpr int kLikePatternBytes = 50;    // a LIKE or GLOB pattern
inline constexpr int kAttachedDatabases = 1;    // the one VACUUM needs; ATTACH of files is refused
inline constexpr int kVariables = 10;           // ?NNN parameters
inline constexpr int kFunctionArguments = 8;    // arguments of one function call
inline constexpr int kTriggerDepth = 10;        // triggers firing triggers
inline constexpr qint64 kDatabaseBytes = 4 << 20;  // the working copy's size on disk
inline constexpr qint64 kMemoryBytes = 64 << 20;  // the engine's memory, temporary storage included
// Engine steps between two calls of the progress handler; with the bounds above no step takes
// more than a few milliseconds, so the handler runs many times a second.
inline constexpr int kStepsPerProgressCall = 10;
}  // namespace limits

// The error of a statement stopped by a time limit, and of one stopped by the user.
BRENVALS_CORE_EXPORT DbError timeLimitError(int seconds);
BRENVALS_CORE_EXPORT DbError stoppedByUserError();
// The error of a SELECT (or the SELECT of a CREATE VIEW) that the translation left empty.
BRENVALS_CORE_EXPORT DbError untranslatedStatementError();

// The one way to the working database. Every statement passes the dialect layer (the Access
// forms students type), the guard (only the working copy can be read or changed) and the limits.
class BRENVALS_CORE_EXPORT WorkingDatabase {
public:
    // Opens a database file directly (the command line and tests).
    static std::unique_ptr<WorkingDatabase> openFile(const QString& databasePath, DbError* error);
    // Opens a private in-memory copy of image, the bytes of a database file, behind the same
    // dialect, guard and limits. Marking a class's answer files, each on a fresh copy of the
    // master, then costs no file copies.
    static std::unique_ptr<WorkingDatabase> openImage(const QByteArray& image, DbError* error);
    // Puts a fresh copy of image in place of the whole in-memory database: what statements
    // changed since is gone. Only for a database from openImage.
    bool restoreImage(const QByteArray& image, DbError* error);

    ~WorkingDatabase();
    WorkingDatabase(const WorkingDatabase&) = delete;
    WorkingDatabase& operator=(const WorkingDatabase&) = delete;

    // Runs a statement that returns rows. The active query is ready for QSqlQueryModel::setQuery,
    // which fetches its rows lazily.
    std::optional<QSqlQuery> query(const QString& statement, DbError* error);

    // Executes a statement that returns no rows.
    bool execute(const QString& statement, DbError* error, int* rowsAffected = nullptr);

    QSqlDatabase connection() const;
    QString databasePath() const { return path_; }

    // Called often while a statement runs; returning false stops it. Used for the time limit
    // and the stop button.
    using ProgressCallback = bool (*)(void* context);
    void setProgressCallback(ProgressCallback callback, void* context);

    // A time limit of the database's own, counted from the start of each query or execute (the rows
    // fetched later included); 0 or less: none. The desktop program watches time itself.
    void setTimeLimit(int seconds);

private:
    WorkingDatabase(QString name, QString path);
    static std::unique_ptr<WorkingDatabase> openConnection(const QString& databaseName,
                                                           const QString& path, DbError* error);
    bool refuse(const QString& statement, DbError* error) const;
    DbError errorOf(const class QSqlError& e) const;
    void startStatement();
    bool onProgress();
    // Runs the program's own statements past the guard, and past any limit or stop left over.
    void runUnguarded(const std::function<void(sqlite3*)>& work);
    void dropConnectionState(sqlite3* handle);
    static void guardedFormat(sqlite3_context* context, int argc, sqlite3_value** argv);
    sqlite3_stmt* formatStatement(int argc, QString* error);

    QString name_;
    QString path_;
    detail::GuardState guard_;
    ProgressCallback progress_ = nullptr;
    void* progressContext_ = nullptr;
    bool interrupted_ = false;
    int timeLimitSeconds_ = 0;
    bool timedOut_ = false;
    QElapsedTimer clock_;
    // A private in-memory connection that formats printf() and format() once their arguments
    // are known to stay within the limits.
    sqlite3* formatter_ = nullptr;
    sqlite3_stmt* formatStatements_[limits::kFunctionArguments + 1] = {};
};

}  // namespace bsql
