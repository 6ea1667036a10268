#include "session/statement_runner.h"

namespace bsql {

namespace {

// A stop by the time limit is reported as the time limit's error; the number tells it apart.
bool isStop(const DbError& error) {
    return error.number == timeLimitError(1).number || error.number == stoppedByUserError().number;
}

}  // namespace

StatementRunner::Result DatabaseRunner::select(const QString& executed) {
    Result result;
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

}  // namespace bsql
