#include "schema/statement_routing.h"

#include "common/text_util.h"
#include "schema/translation.h"

namespace bsql {

QString closeUpBrackets(const QString& typed) {
    QString statement = text::replaced(typed, QStringLiteral("[ "), QStringLiteral("["));
    return text::replaced(std::move(statement), QStringLiteral(" ]"), QStringLiteral("]"));
}

RoutedStatement RouteStatement(const QString& typed, const NameList& DisplayNames,
                               const NameList& SchemaNames) {
    RoutedStatement routed;
    QString statement = closeUpBrackets(typed);
    routed.statement = statement;

    if (statement.startsWith(QLatin1String("SELECT"))) {
        routed.route = StatementRoute::Select;
        TranslateStatement(statement, false, DisplayNames, SchemaNames);
        routed.executed = statement;
    } else if (statement.startsWith(QLatin1String("CREATE VIEW"))) {
        routed.route = StatementRoute::CreateView;
        // The name ends at the first blank, and the body is expected after " AS ".
        QString body = text::from1(statement, 13);
        const int blank = text::find1(body, QStringLiteral(" "));
        routed.viewName = body.left(blank);
        body = text::from1(body, blank + 4);
        TranslateStatement(body, true, DisplayNames, SchemaNames);
        routed.executed =
            QStringLiteral("CREATE VIEW ") + routed.viewName + QStringLiteral(" AS ") + body;
    } else {
        routed.route = StatementRoute::Other;
        routed.executed = ReplaceDrawnNames(statement, DisplayNames, SchemaNames);
    }
    return routed;
}

void RegisterView(NameList& DisplayNames, const QString& viewName) {
    const QString name = text::trimBlanks(viewName);
    // A blank name would only wipe the last slot without making a word known.
    if (name.isEmpty()) return;
    int slot = kListSlots - 1;
    for (int i = 0; i < kListSlots - 1; ++i) {
        if (DisplayNames[i].isEmpty()) {
            slot = i;
            break;
        }
    }
    DisplayNames[slot] = name;
}

}  // namespace bsql
