// Input: flags, vocabulary seed (2 bytes), caret (2 bytes, signed), then the typed text.
// Flags: bits 0-1 the vocabulary kind, bit 2 registers the text's first line as a view first.

#include <QStringView>

#include "checking/normaliser.h"
#include "fuzz_support.h"
#include "schema/statement_routing.h"

namespace {

using namespace bsql;

constexpr std::uint8_t kRegisterView = 1 << 2;

bool sameResult(const NormaliseResult& a, const NormaliseResult& b) {
    return a.text == b.text && a.caret == b.caret && a.anchor == b.anchor && a.error == b.error;
}

bool anyNameHolds(const NameList& names, QChar c) {
    for (const QString& name : names)
        if (name.contains(c)) return true;
    return false;
}

// Every report is a whole line of the one form the normaliser writes.
bool reportsAreWholeLines(const QString& error) {
    if (error.isEmpty()) return true;
    if (!error.startsWith(QLatin1Char('"'))) return false;
    return error.endsWith(QLatin1String("\" is not correct or not supported!\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t flags = in.byte();
    fuzz::Vocabulary vocabulary = fuzz::makeVocabulary(flags, in.word());
    const int caret = static_cast<std::int16_t>(in.word());
    const QString text = in.restAsText();
    NameList& names = vocabulary.displayNames;
    if (flags & kRegisterView) registerView(names, text.section(QLatin1Char('\n'), 0, 0));

    const NormaliseResult strict = normaliseStatement(text, caret, names, true);
    const NormaliseResult lenient = normaliseStatement(text, caret, names, false);

    FUZZ_CHECK(strict.caret >= 0 && strict.caret <= strict.text.size());
    FUZZ_CHECK(strict.anchor == strict.caret);
    FUZZ_CHECK(lenient.caret == strict.caret);
    // A selection's ends are carried over one by one and keep their order.
    const NormaliseResult selected = normaliseStatement(text, caret, 0, names, false);
    FUZZ_CHECK(selected.text == strict.text && selected.caret == strict.caret);
    FUZZ_CHECK(selected.anchor >= 0 && selected.anchor <= selected.caret);
    // The spelling option decides only whether unknown words are reported.
    FUZZ_CHECK(lenient.error.isEmpty());
    FUZZ_CHECK(lenient.text == strict.text);
    FUZZ_CHECK(reportsAreWholeLines(strict.error));
    FUZZ_CHECK(!strict.text.startsWith(QLatin1Char(' ')));
    if (!anyNameHolds(names, QLatin1Char('\r')))
        FUZZ_CHECK(!strict.text.contains(QLatin1Char('\r')));

    // The known-word table is cached between runs: another list in between must not leak into
    // the next run with the first list.
    NameList other = names;
    other[0] += QLatin1Char('x');
    other[kFirstViewSlot + 1] = QStringLiteral("FuzzView");
    normaliseStatement(text, caret, other, true);
    FUZZ_CHECK(sameResult(normaliseStatement(text, caret, names, true), strict));

    // Tidying is not promised to be stable, but a second run must still be sound.
    const NormaliseResult again = normaliseStatement(strict.text, strict.caret, names, true);
    FUZZ_CHECK(again.caret >= 0 && again.caret <= again.text.size());
    return 0;
}
