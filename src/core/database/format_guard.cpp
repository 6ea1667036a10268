/*
 * Replaces the engine's printf() and format() on each working connection with a version that
 * checks the format first. formatWithinLimits walks the format the way printf uses its arguments
 * and rejects a %c whose precision is over the text limit before anything is built. guardedFormat
 * then runs the engine's own printf on a private in-memory connection (formatter_), which
 * formatStatement opens on first use. That connection runs under the same limits and keeps one
 * prepared statement per argument count. Argument values are bound as they are, and the result
 * value is copied back to the caller's context.
 */
#include "database/format_guard.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "database/engine_limits.h"
#include "database/working_database.h"

namespace bsql {

namespace detail {

// argv[0] is the format itself, so the arguments that conversions use start at index 1.
bool formatWithinLimits(const unsigned char* format, int argc, sqlite3_value** argv) {
    int next = 1;
    auto argument = [&]() -> sqlite3_int64 {
        // An argument past the end reads as 0, but the count still advances, so later conversions
        // stay in step with the format.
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
        // A '*' width uses up an argument, so skipping it here keeps the next conversion's
        // argument in the right place.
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
                // A negative '*' precision is measured by its size, so -2000000000 is checked as
                // 2000000000.
                precision = std::llabs(argument());
                ++p;
            } else {
                precision = digits(p);
            }
        }
        while (*p == 'l') ++p;
        // A format that ends right after '%' has no conversion left to check.
        if (!*p) break;
        // "%%" prints a percent sign and uses no argument.
        if (*p == '%') continue;
        // For example, printf('%.2000000000c', 'x') has a precision over the limit, so
        // guardedFormat fails with SQLITE_TOOBIG before any text is built.
        if (*p == 'c' && precision > limits::kTextBytes) return false;
        argument();
    }
    return true;
}

}  // namespace detail

sqlite3_stmt* WorkingDatabase::formatStatement(int argc, QString* error) {
    if (!formatter_) {
        // sqlite3_open_v2 can return a handle even when it fails, so the handle is closed and
        // reset, and the next call tries again.
        if (sqlite3_open_v2(":memory:", &formatter_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                            nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(formatter_));
            sqlite3_close(formatter_);
            formatter_ = nullptr;
            return nullptr;
        }
        // Under the same limits, printf on this connection stops at the same text length as on the
        // working connection.
        detail::applyLimits(formatter_);
    }
    // A reference into the cache, so the prepare below stores its statement there. Each argument
    // count is then prepared once and reused.
    sqlite3_stmt*& statement = formatStatements_[argc];
    if (!statement) {
        // For argc 3, this builds "SELECT printf(?1,?2,?3)".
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
    // Returning without setting a result gives NULL.
    if (argc < 1 || argc > limits::kFunctionArguments) return;  // NULL, as the engine's own
    const unsigned char* format = sqlite3_value_text(argv[0]);
    if (!format) return;
    if (!detail::formatWithinLimits(format, argc, argv)) {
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
        // The result value is copied, so it survives the reset below.
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    } else if (step == SQLITE_TOOBIG) {
        sqlite3_result_error_toobig(context);
    } else if (step == SQLITE_NOMEM) {
        sqlite3_result_error_nomem(context);
    } else {
        sqlite3_result_error(context, sqlite3_errmsg(self->formatter_), -1);
    }
    // The reset and the cleared bindings leave the cached statement ready and free of this call's
    // argument values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace bsql
