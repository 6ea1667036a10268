#pragma once

#include <QString>
#include <optional>

#include "checking/checker.h"
#include "common/names.h"
#include "database/working_database.h"

namespace bsql {

// The road of one statement in the question modes, as Enter takes it: normalise; stop when the
// normaliser reports; route and translate; run; check against the key. The exercise window
// takes the same steps with its own after-run actions; the command line and tests use this.
struct StatementRoad {
    QString normalised;            // after the normaliser (and the bracket fix-up)
    QString recorded;              // what the statement box holds when the verdict is recorded
    QString executed;              // in the schema names, as run and checked
    bool rejected = false;         // the normaliser's message blocked the run
    std::optional<DbError> error;  // the database refused the statement
    CheckResult check;             // the verdict (Wrong when rejected or failed)
    QString message;               // the message box afterwards
};

StatementRoad runStatementRoad(const QString& typed, const QuestionFieldList& QuestionFields,
                               Mode ProgramMode, bool spelling, NameList& DisplayNames,
                               const NameList& SchemaNames, WorkingDatabase& database);

// The fields of a bank record, as the question display fills QuestionFields.
QuestionFieldList questionFieldsOf(const QString& record);

}  // namespace bsql
