// Input: flags, vocabulary seed (2 bytes), bank index, mode, then the statement. With a mangled
// key, the text after the first line break is the key material and the first line the statement.
// Flags: bits 0-1 the vocabulary kind; bit 2 takes the statement through the normaliser and the
// routing as the program does (otherwise it is checked as the executed text); bits 3-4 the key:
// 1 replaces field (flags >> 5) + 3 of the bank record, 2 cuts a whole record from the input.

#include "checking/checker.h"
#include "checking/normaliser.h"
#include "fuzz_support.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "session/question_flow.h"

namespace {

using namespace bsql;

constexpr std::uint8_t kRoute = 1 << 2;

QString executedText(const QString& typed, const fuzz::Vocabulary& v) {
    const NormaliseResult tidied =
        normaliseStatement(typed, static_cast<int>(typed.size()), v.displayNames, true);
    return routeStatement(tidied.text, v.displayNames, v.schemaNames).executed;
}

bool sameResult(const CheckResult& a, const CheckResult& b) {
    return a.verdict == b.verdict && a.message == b.message;
}

void checkVerdict(const CheckResult& r, int mode) {
    // A right answer has no message, and a message is never blank.
    if (r.verdict == Verdict::Correct) FUZZ_CHECK(!r.message.has_value());
    if (r.message) FUZZ_CHECK(!r.message->isEmpty());
    // Any other goes unexplained only in the test, where no verdict is shown.
    if (r.verdict != Verdict::Correct && !r.message) FUZZ_CHECK(mode == 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t flags = in.byte();
    const fuzz::Vocabulary vocabulary = fuzz::makeVocabulary(flags, in.word());
    const int bankIndex = in.byte() % kBankRecordCount;
    const int mode = 1 + in.byte() % 3;
    const QString text = in.restAsText();

    const QuestionFieldList bankFields = questionFieldsOf(bankRecords()[bankIndex]);
    QuestionFieldList fields = bankFields;
    QString typed = text;
    const int keyKind = (flags >> 3) & 3;
    if (keyKind == 1 || keyKind == 2) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const QString material = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
        typed = lineEnd < 0 ? text : text.left(lineEnd);
        if (keyKind == 1)
            fields[3 + (flags >> 5)] = material;
        else
            fields = questionFieldsOf(material);
    }

    const QString executed = (flags & kRoute) ? executedText(typed, vocabulary) : typed;
    const CheckResult result = checkAnswer(executed, fields, Mode(mode));
    checkVerdict(result, mode);
    FUZZ_CHECK(sameResult(checkAnswer(executed, fields, Mode(mode)), result));

    // Whatever the draw, the model answer of every question passes its own key.
    if (vocabulary.drawn) {
        const QString answer = renderModelAnswer(bankIndex, vocabulary.displayNames);
        const NormaliseResult tidied = normaliseStatement(answer, static_cast<int>(answer.size()),
                                                          vocabulary.displayNames, true);
        FUZZ_CHECK(tidied.error.isEmpty());
        const QString modelExecuted =
            routeStatement(tidied.text, vocabulary.displayNames, vocabulary.schemaNames).executed;
        FUZZ_CHECK(checkAnswer(modelExecuted, bankFields, Mode(mode)).verdict == Verdict::Correct);
    }
    return 0;
}
