/*
 * Runs one typed statement through the normaliser, the router, the working database and, in the
 * question modes, the answer checker, collecting each stage's text, any database error, the
 * verdict and the message in a StatementRoad. DisplayNames changes along the way: a view that is
 * created is registered in it.
 */
#include "flow/statement_road.h"

#include "checking/normaliser.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"

namespace bsql {

// Fields beyond kQuestionFieldCount are dropped; a record with fewer leaves the rest of the list
// as default-constructed.
QuestionFieldList questionFieldsOf(const QString& record) {
    QuestionFieldList fields;
    const QStringList parts = recordFields(record);
    for (int i = 0; i < kQuestionFieldCount && i < parts.size(); ++i) fields[i] = parts[i];
    return fields;
}

StatementRoad runStatementRoad(const QString& typed, const QuestionFieldList& QuestionFields,
                               Mode ProgramMode, bool spelling, NameList& DisplayNames,
                               const NameList& SchemaNames, WorkingDatabase& database) {
    StatementRoad road;
    NormaliseResult n =
        NormaliseStatement(typed, static_cast<int>(typed.size()), DisplayNames, spelling);
    road.message = n.error;
    // Routing runs even for a rejected statement, so normalised and executed are filled whichever
    // way the road ends.
    RoutedStatement routed = RouteStatement(n.text, DisplayNames, SchemaNames);
    road.normalised = routed.statement;
    road.executed = routed.executed;
    road.recorded = road.normalised;
    if (!road.message.isEmpty()) {
        // A rejected statement never reaches the bracket fix-up of the run.
        road.recorded = n.text;
        road.rejected = true;
        road.check = {Verdict::Wrong, std::nullopt};
        return road;
    }

    DbError error;
    bool ok = false;
    if (routed.route == StatementRoute::Select) {
        auto query = database.query(road.executed, &error);
        ok = query.has_value();
        // What the door calls empty, the translation emptied.
        if (!ok && road.executed.trimmed().isEmpty()) error = untranslatedStatementError();
    } else {
        ok = database.execute(road.executed, &error);
        // Only a view the database really created gets its name registered.
        if (ok && routed.route == StatementRoute::CreateView)
            RegisterView(DisplayNames, routed.viewName);
    }
    if (!ok) {
        road.error = error;
        // In the question modes a refused statement leaves the message empty, since the normaliser
        // had none; only own-statements mode shows the database error.
        if (ProgramMode == Mode::OwnStatements) road.message = error.display();
        road.check = {Verdict::Wrong, std::nullopt};
        return road;
    }
    if (ProgramMode == Mode::OwnStatements) {
        road.check = {Verdict::Correct, std::nullopt};
        return road;
    }
    road.check = CheckAnswer(road.executed, QuestionFields, ProgramMode);
    if (road.check.message) road.message = *road.check.message;
    return road;
}

}  // namespace bsql
