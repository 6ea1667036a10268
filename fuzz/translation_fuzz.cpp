// Input: flags, vocabulary seed (2 bytes), then the statement.
// Flags: bits 0-1 the vocabulary kind, bit 2 tidies the text with the normaliser first (as the
// program always does before routing), bit 3 registers a view so the names reach past slot 83.

#include "checking/normaliser.h"
#include "fuzz_support.h"
#include "schema/statement_routing.h"
#include "schema/translation.h"

namespace {

using namespace bsql;

constexpr std::uint8_t kNormaliseFirst = 1 << 2;
constexpr std::uint8_t kRegisterView = 1 << 3;

// A translation either fails (empty) or is a SELECT again.
bool translatedOrEmpty(const QString& statement) {
    return statement.isEmpty() || statement.startsWith(QLatin1String("SELECT "));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t flags = in.byte();
    fuzz::Vocabulary vocabulary = fuzz::makeVocabulary(flags, in.word());
    QString statement = in.restAsText();
    NameList& display = vocabulary.displayNames;
    const NameList& schema = vocabulary.schemaNames;
    if (flags & kRegisterView) registerView(display, QStringLiteral("FuzzView"));
    if (flags & kNormaliseFirst) statement = normaliseStatement(statement, 0, display, false).text;

    for (bool viewBody : {false, true}) {
        QString translated = statement;
        translateStatement(translated, viewBody, display, schema);
        FUZZ_CHECK(translatedOrEmpty(translated));
    }

    const RoutedStatement routed = routeStatement(statement, display, schema);
    switch (routed.route) {
        case StatementRoute::Select:
            FUZZ_CHECK(routed.statement.startsWith(QLatin1String("SELECT")));
            FUZZ_CHECK(translatedOrEmpty(routed.executed));
            break;
        case StatementRoute::CreateView:
            FUZZ_CHECK(routed.statement.startsWith(QLatin1String("CREATE VIEW")));
            FUZZ_CHECK(routed.executed.startsWith(QLatin1String("CREATE VIEW ")));
            break;
        case StatementRoute::Other:
            FUZZ_CHECK(!routed.statement.startsWith(QLatin1String("SELECT")) &&
                       !routed.statement.startsWith(QLatin1String("CREATE VIEW")));
            break;
    }
    if (routed.route == StatementRoute::CreateView) {
        NameList registered = display;
        registerView(registered, routed.viewName);
    }
    replaceDrawnNames(statement, display, schema);
    return 0;
}
