/*
 * Runs statements on a working database and reads their results into a form that can be compared.
 * readRows collects the headings, then turns each value into tagged text through comparable until
 * the row or byte bound stops it. It marks a failure as a stop when the error is one of the two
 * stop errors. DatabaseRunner's three methods hand the statement to WorkingDatabase and apply the
 * same stop test.
 */
#include "session/statement_runner.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>

namespace bsql {

// Any reason other than User, None included, reports the time-limit error with the given seconds.
DbError stoppedStatementError(StopReason reason, int limitSeconds) {
    return reason == StopReason::User ? stoppedByUserError() : timeLimitError(limitSeconds);
}

namespace {

// A stop by the time limit is reported as the time limit's error; the number tells it apart.
bool isStop(const DbError& error) {
    // The seconds argument only builds an error to take its number from; the text is never
    // compared.
    return error.number == timeLimitError(1).number || error.number == stoppedByUserError().number;
}

// The largest magnitude up to which every integer is held exactly by a double.
constexpr double kExactIntegers = 9007199254740992.0;

// The tag keeps kinds apart: N for null, # for numbers, B for a blob as hex, T for everything else
// as text. So the text "1" gives T1 and never equals the integer 1, #1.
QString comparable(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("N");
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt:
            return QLatin1Char('#') + value.toString();
        case QMetaType::Double: {
            const double number = value.toDouble();
            // An integral double within ±2^53 prints as an integer, so 3.0 gives "#3", equal to
            // the integer 3.
            if (std::isfinite(number) && std::floor(number) == number &&
                std::fabs(number) <= kExactIntegers)
                return QLatin1Char('#') + QString::number(static_cast<qint64>(number));
            // Other doubles use 17 significant digits, enough to tell any two doubles apart, e.g.
            // 0.1 gives "#0.10000000000000001".
            return QLatin1Char('#') + QString::number(number, 'g', 17);
        }
        case QMetaType::QByteArray:
            return QLatin1Char('B') + QString::fromLatin1(value.toByteArray().toHex());
        default:
            return QLatin1Char('T') + value.toString();
    }
}

}  // namespace

StatementRunner::Result readRows(WorkingDatabase& database, const QString& executed,
                                 ResultRows* rows, std::vector<QVariantList>* values) {
    StatementRunner::Result result;
    // Outputs are cleared first, so a failed or stopped read leaves them empty or partial, never
    // holding an earlier result.
    rows->headings.clear();
    rows->rows.clear();
    if (values) values->clear();
    std::optional<QSqlQuery> query = database.query(executed, &result.error);
    if (!query) {
        // A failure to run at all counts as stopped only when its error is a stop error.
        result.stopped = isStop(result.error);
        return result;
    }
    const QSqlRecord record = query->record();
    const int columns = int(record.count());
    for (int c = 0; c < columns; ++c) rows->headings.append(record.fieldName(c));
    qint64 bytes = 0;
    while (query->next()) {
        // The bounds are checked before each further row is taken, so at most kMaxComparedRows
        // rows are kept. Bytes are checked between rows, so the last row kept may carry the total
        // past the byte bound.
        if (int(rows->rows.size()) >= kMaxComparedRows || bytes >= kMaxComparedBytes) {
            result.stopped = true;
            // Number 0 with stopped set makes callers treat an oversized result like a limit stop.
            result.error = {0, QCoreApplication::translate("bsql::WorkingDatabase",
                                                           "The result is too large to compare.")};
            return result;
        }
        QStringList row;
        row.reserve(columns);
        QVariantList given;
        for (int c = 0; c < columns; ++c) {
            const QVariant value = query->value(c);
            row.append(comparable(value));
            // Counts UTF-16 storage of the comparable text only, two bytes per character.
            bytes += row.back().size() * qint64(sizeof(QChar));
            if (values) given.append(value);
        }
        rows->rows.push_back(std::move(row));
        if (values) values->push_back(std::move(given));
    }
    // A fetch ends early with an error when the statement was stopped or failed on the way.
    if (query->lastError().isValid()) {
        // A fetch that ended with an error is always reported as stopped, with number 0.
        result.error = {0, query->lastError().text()};
        result.stopped = true;
        return result;
    }
    result.ok = true;
    return result;
}

StatementRunner::Result DatabaseRunner::select(const QString& executed) {
    Result result;
    // Only whether the SELECT runs is reported; its rows are not read here.
    result.ok = database_.query(executed, &result.error).has_value();
    result.stopped = !result.ok && isStop(result.error);
    return result;
}

StatementRunner::Result DatabaseRunner::execute(const QString& executed) {
    Result result;
    result.ok = database_.execute(executed, &result.error);
    result.stopped = !result.ok && isStop(result.error);
    return result;
}

// No raw values are asked for; only the comparable rows.
StatementRunner::Result DatabaseRunner::rows(const QString& executed, ResultRows* rows) {
    return readRows(database_, executed, rows);
}

}  // namespace bsql
