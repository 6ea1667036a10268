// vocabulary: one draw of the table and column names.
#include <memory>

#include "command.h"
#include "common/random.h"
#include "schema/vocabulary.h"

namespace bsql::cli {

// Any positional argument is bad usage; the draw uses either a fixed seed or the default-seeded
// source, and only the display names are printed.
int commandVocabulary(const QStringList& args) {
    Command command(QStringLiteral("vocabulary"), {},
                    QStringLiteral("Draws the table and column names as a mode start does and "
                                   "prints the 16 names, one per line."));
    command.addOption(QStringLiteral("seed"),
                      QStringLiteral("Seed of the draw, a whole number (default: the time of day); "
                                     "the same seed gives the same names."),
                      QStringLiteral("N"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);
    std::unique_ptr<RandomSource> random;
    if (command.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        // The seed is taken as an unsigned 64-bit value; anything that does not convert is bad
        // usage.
        qulonglong seed = command.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) return command.usageError(QStringLiteral("--seed needs a whole number"));
        // A seeded source makes the draw repeatable: the same N prints the same names.
        random = std::make_unique<SeededRandom>(seed);
    } else {
        random = std::make_unique<SeededRandom>();
    }
    NameList display, schema;
    // The schema names are drawn alongside the display names but are not printed.
    drawVocabulary(display, schema, *random);
    // One display name per line, kVocabularySlots lines in slot order.
    for (int slot = 0; slot < kVocabularySlots; ++slot) out(display[slot] + QLatin1Char('\n'));
    return 0;
}

}  // namespace bsql::cli
