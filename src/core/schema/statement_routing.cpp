/*
 * Readies a typed statement for the database: brackets are closed up, then a SELECT is translated
 * whole, a CREATE VIEW only in its body, and anything else just has its drawn names replaced.
 */
#include "schema/statement_routing.h"

#include "common/text_util.h"
#include "schema/translation.h"

namespace bsql {

QString closeUpBrackets(const QString& typed) {
    QString statement = text::replaced(typed, QStringLiteral("[ "), QStringLiteral("["));
    return text::replaced(std::move(statement), QStringLiteral(" ]"), QStringLiteral("]"));
}

bool givesNoRows(const QString& statementBoxText) {
    // Only a leading SELECT in capitals counts, so "select ..." or " SELECT ..." is taken as
    // giving no rows.
    return !statementBoxText.isEmpty() && !statementBoxText.startsWith(QLatin1String("SELECT"));
}

RoutedStatement routeStatement(const QString& typed, const NameList& displayNames,
                               const NameList& schemaNames) {
    RoutedStatement routed;
    QString statement = closeUpBrackets(typed);
    routed.statement = statement;

    if (statement.startsWith(QLatin1String("SELECT"))) {
        routed.route = StatementRoute::Select;
        // translateStatement empties the text when it cannot translate it, so executed may be
        // empty while statement keeps the tidied text.
        translateStatement(statement, false, displayNames, schemaNames);
        routed.executed = statement;
    } else if (statement.startsWith(QLatin1String("CREATE VIEW"))) {
        routed.route = StatementRoute::CreateView;
        // The name ends at the first blank, and the body is expected after " AS ".
        QString body = text::fromPosition(statement, 13);
        const int blank = text::positionOf(body, QStringLiteral(" "));
        routed.viewName = body.left(blank);
        body = text::fromPosition(body, blank + 4);
        translateStatement(body, true, displayNames, schemaNames);
        // A body the translation cannot handle comes back empty, leaving "CREATE VIEW name AS " to
        // execute.
        routed.executed =
            QStringLiteral("CREATE VIEW ") + routed.viewName + QStringLiteral(" AS ") + body;
    } else {
        routed.route = StatementRoute::Other;
        routed.executed = replaceDrawnNames(statement, displayNames, schemaNames);
    }
    return routed;
}

void registerView(NameList& displayNames, const QString& viewName) {
    const QString name = text::trimBlanks(viewName);
    // A blank name would only wipe the last slot without making a word known.
    if (name.isEmpty()) return;
    // The last slot is the fallback and is never searched, so once all earlier slots are full each
    // new view overwrites the previous one there.
    int slot = kListSlots - 1;
    for (int i = 0; i < kListSlots - 1; ++i) {
        if (displayNames[i].isEmpty()) {
            slot = i;
            break;
        }
    }
    displayNames[slot] = name;
}

}  // namespace bsql
