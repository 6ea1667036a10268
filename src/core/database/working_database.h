#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace bsql {

namespace detail {
struct GuardState {
    bool refused = false;  // the last statement was refused by the authorizer
};
}  // namespace detail

// A failure as the user sees it: the database's error number and its message text.
struct DbError {
    int number = 0;
    QString text;
    // "number text", the form shown in the message field.
    QString display() const { return QString::number(number) + QLatin1Char(' ') + text; }
};

// Error numbers of our own, above the engine's range.
inline constexpr int kErrorConnection = 3044;  // the data source names no usable database
inline constexpr int kErrorRefused = 3033;     // the guard refused the statement

// The one door to the working database. Every statement passes the dialect layer (the Access
// forms students type) and the guard (only the working copy can be read or changed).
class WorkingDatabase {
public:
    // Opens the database named by the DBQ line of the data source file. Never creates a file.
    static std::unique_ptr<WorkingDatabase> open(const QString& dsnPath, DbError* error);
    // Opens a database file directly (the command line and tests).
    static std::unique_ptr<WorkingDatabase> openFile(const QString& databasePath, DbError* error);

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

    // Stops the statement that runs now (from a progress callback or a timer).
    void interrupt();

    // Called often while a statement runs; returning false stops it. Used for the time limit
    // and the stop button.
    using ProgressCallback = bool (*)(void* context);
    void setProgressCallback(ProgressCallback callback, void* context);

private:
    WorkingDatabase(QString name, QString path);
    bool refuse(const QString& statement, DbError* error) const;
    DbError errorOf(const class QSqlError& e) const;

    QString name_;
    QString path_;
    detail::GuardState guard_;
    ProgressCallback progress_ = nullptr;
    void* progressContext_ = nullptr;
    bool interrupted_ = false;
};

// Reads the value of the DBQ line of a data source file; empty when there is none.
QString dataSourceDatabasePath(const QString& dsnPath);

}  // namespace bsql
