/*
 * Sets the engine's limits on each connection and turns the engine's refusals at those limits into
 * sentences that name the limit and its number. applyLimits lowers the per-connection limits, sets
 * the process-wide heap bound, keeps temporary storage in memory and caps the page count so the
 * database file cannot grow past limits::kDatabaseBytes. limitText first sorts by result code and
 * then by words in the engine's message, so that each limit gets its own sentence. On glibc, the
 * first applyLimits raises the heap's trim threshold once for the process, and handFreedMemoryBack
 * releases the kept memory after a statement fails.
 */
#include "database/engine_limits.h"

#include <QCoreApplication>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "database/working_database.h"

namespace bsql::detail {

namespace {

// A statement that filled the engine's memory frees it block by block as it ends; left to
// itself the C library gives memory back to the system after nearly each block, one system call
// apiece, which held the window up for most of a second. It keeps freed memory instead, and the
// working database hands it back in one call once a statement has failed.
void keepFreedMemoryForNow() {
#if defined(__GLIBC__)
    // A static initializer runs mallopt once per process, however many connections call
    // applyLimits. Setting the threshold to twice the memory bound means that even a statement
    // that reached the bound leaves its freed blocks in the heap. mallopt returns nonzero on
    // success, and the result is kept only so that the call can sit in an initializer.
    static const bool kTrimThresholdSet =
        mallopt(M_TRIM_THRESHOLD, int(2 * limits::kMemoryBytes)) != 0;
    Q_UNUSED(kTrimThresholdSet);
#endif
}

}  // namespace

void handFreedMemoryBack() {
#if defined(__GLIBC__)
    // With a pad of 0, glibc gives back every free page it can release in this one call, instead
    // of one call per freed block.
    malloc_trim(0);
#endif
}

// Called once on each new connection, and again after a database image replaces a connection's
// contents, because the page cap is worked out from that database's page size.
void applyLimits(sqlite3* handle) {
    keepFreedMemoryForNow();
    // sqlite3_limit can only lower a limit to at most the engine's compile-time maximum. Going
    // over any of these makes the engine refuse the statement, and limitText then names the limit.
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
    // Finalizing a null statement does nothing, so this is also correct when the prepare failed.
    sqlite3_finalize(pageSize);
    // The byte bound becomes a whole number of pages, rounded down. For example, a bound of
    // 1073741824 bytes with 4096-byte pages gives max_page_count=262144.
    const QByteArray maxPages =
        "PRAGMA max_page_count=" + QByteArray::number(limits::kDatabaseBytes / bytesPerPage);
    // When a write needs a page beyond this count, the engine fails with SQLITE_FULL, which
    // limitText reports as the size of the working copy.
    sqlite3_exec(handle, maxPages.constData(), nullptr, nullptr, nullptr);
}

namespace {

// Every limit message shares this frame, and each caller fills in the limit's name with its
// number.
QString overLimit(const QString& limit) {
    return QCoreApplication::translate("bsql::WorkingDatabase",
                                       "The statement is over the limit on %1.")
        .arg(limit);
}

}  // namespace

// Shared by limitText and by WorkingDatabase::refuse, so an over-long statement reads the same
// whether it was caught before running or by the engine.
QString statementTooLong() {
    return overLimit(
        QCoreApplication::translate("bsql::WorkingDatabase", "the length of a statement (%1 bytes)")
            .arg(limits::kStatementBytes));
}

namespace {

// The shift divides by 1048576 and rounds down. For example, 1610612736 bytes gives "1536 MB", and
// 1.5 MiB gives "1 MB".
QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg(bytes >> 20);
}

}  // namespace

// The three result codes that name a limit are decided first. Any other code is matched by
// case-insensitive words in the engine's message. nullopt tells the caller to fall back to the
// engine's own text.
std::optional<QString> limitText(int code, const QString& engineText) {
    auto says = [&](const char* words) {
        return engineText.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    switch (code) {
        case SQLITE_TOOBIG:
            // The engine uses SQLITE_TOOBIG both for an over-long statement and for an over-long
            // text or blob, and only its words tell the two apart.
            if (says("statement too long")) return statementTooLong();
            return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                         "the length of a text or blob (%1 bytes)")
                                 .arg(limits::kTextBytes));
        // max_page_count and a full disk both give SQLITE_FULL, so the message offers both causes.
        case SQLITE_FULL:
            return overLimit(QCoreApplication::translate(
                                 "bsql::WorkingDatabase",
                                 "the size of the working copy of the database (%1)")
                                 .arg(megabytes(limits::kDatabaseBytes))) +
                   QStringLiteral(" (Or the disk is full.)");
        // Returned when an allocation would go over the process-wide memory bound.
        case SQLITE_NOMEM:
            return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                         "the memory a statement may use (%1)")
                                 .arg(megabytes(limits::kMemoryBytes)));
        default:
            break;
    }
    // These limits arrive under other codes, such as SQLITE_ERROR, so only the engine's words
    // identify them. The first phrase that matches decides the message.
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
    // The second phrase covers a numbered parameter such as ?N whose number is over the limit.
    if (says("too many SQL variables") || says("variable number must be between"))
        return overLimit(QStringLiteral("parameters (%1)").arg(limits::kVariables));
    if (says("too many levels of trigger recursion"))
        return overLimit(QCoreApplication::translate("bsql::WorkingDatabase",
                                                     "triggers that fire triggers (%1 levels)")
                             .arg(limits::kTriggerDepth));
    // Not a limit error, so the caller keeps the engine's own message.
    return std::nullopt;
}

}  // namespace bsql::detail
