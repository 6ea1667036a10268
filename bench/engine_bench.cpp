// The statement engine per call: tidying, translating and checking one statement. Each should
// stay well under 20 microseconds, so Enter feels instant however long the statement.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

#include "checking/checker.h"
#include "checking/normaliser.h"
#include "common/name_lists.h"
#include "common/random.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "schema/translation.h"
#include "schema/vocabulary.h"
#include "scripted_random.h"
#include "session/question_flow.h"

namespace {

using namespace bsql;

struct Vocabulary {
    NameList displayNames;
    NameList schemaNames;
};

// A draw with blanks in some names ("Annual incomeWages", "Urban districtName"), so the bracket
// handling is part of what is measured.
const Vocabulary& vocabulary() {
    static const Vocabulary v = [] {
        Vocabulary drawn;
        ScriptedRandom random(
            {0.4, 0.2, 0.05, 0.9, 0.6, 0.6, 0.5, 0.7, 0.9, 0.2, 0.7, 0.2, 0.9, 0.9});
        drawVocabulary(drawn.displayNames, drawn.schemaNames, random);
        return drawn;
    }();
    return v;
}

// Fills {n} with the drawn name of slot n, bracketed when it holds a blank.
QString withNames(QString pattern) {
    const NameList& names = vocabulary().displayNames;
    for (int nameIndex = kVocabularySlots - 1; nameIndex >= 0; --nameIndex) {
        const QString& name = names[nameIndex];
        pattern.replace(QLatin1Char('{') + QString::number(nameIndex) + QLatin1Char('}'),
                        name.contains(QLatin1Char(' ')) ? u'[' + name + u']' : name);
    }
    return pattern;
}

// Tokens as the normaliser cuts them: the words and each separator character.
int tokenCount(const QString& text) {
    static const QString separators = QStringLiteral(" ;.,()[]=><");
    int tokens = 0;
    bool inWord = false;
    for (QChar c : text) {
        if (separators.contains(c)) {
            ++tokens;
            inWord = false;
        } else if (!inWord) {
            ++tokens;
            inWord = true;
        }
    }
    return tokens;
}

// A three-table join with conditions and an order, as the normaliser leaves it.
const QString& tidyStatement() {
    static const QString s = withNames(QStringLiteral(
        "SELECT {6}.{8},{6}.{9},{3}.{4},{3}.{5} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND "
        "{3}.{5}=2000 AND {0}.{1}={3}.{1} AND {3}.{7}={6}.{7} AND {3}.{4}>7000 ORDER BY "
        "{6}.{9},{6}.{8} DESC"));
    return s;
}

// The same statement as typed in a hurry: lower case, blanks around every separator, "= NULL".
const QString& untidyStatement() {
    static const QString s = withNames(QStringLiteral(
        "select  {6}.{8} , {6}.{9} , {3}.{4} , {3}.{5}  from {6} , {0} , {3}  where {0}.{2} = "
        "'No Tax' and {3}.{5} = 2000 and ( {0}.{1} = {3}.{1} ) and {3}.{7} = {6}.{7} and "
        "{6}.{11} = NULL order by  {6}.{9} , {6}.{8} desc ;"));
    return s;
}

void BM_NormaliseStatement(benchmark::State& state, const QString& (*make)()) {
    const QString& statement = make();
    const NameList& names = vocabulary().displayNames;
    const int caret = static_cast<int>(statement.size());
    for (auto _ : state) {
        NormaliseResult result = normaliseStatement(statement, caret, names, true);
        benchmark::DoNotOptimize(result);
    }
    state.counters["tokens"] = tokenCount(statement);
    state.SetLabel(normaliseStatement(statement, caret, names, true).error.isEmpty()
                       ? "no report"
                       : "reported a word");
}

void BM_TranslateStatement(benchmark::State& state) {
    const Vocabulary& v = vocabulary();
    const QString statement = withNames(
        QStringLiteral("SELECT * FROM {6},{0},{3} WHERE {0}.{1}={3}.{1} AND {3}.{7}={6}.{7} AND "
                       "{0}.{2}='No Tax' ORDER BY {6}.{9}"));
    QString translated;
    for (auto _ : state) {
        translated = statement;
        translateStatement(translated, false, v.displayNames, v.schemaNames);
        benchmark::DoNotOptimize(translated);
    }
    if (translated.isEmpty()) state.SkipWithError("the statement did not translate");
    state.counters["chars_out"] = static_cast<double>(translated.size());
}

// The bank index whose key (the field list, tables, conditions and order) is the longest.
int longestKeySlot() {
    int best = 0;
    qsizetype bestLength = -1;
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        const QStringList fields = recordFields(bankRecords()[bankIndex]);
        qsizetype length = 0;
        for (int i = 4; i <= 8 && i < fields.size(); ++i) length += fields[i].size();
        if (length > bestLength) {
            bestLength = length;
            best = bankIndex;
        }
    }
    return best;
}

void BM_CheckAnswer(benchmark::State& state) {
    const Vocabulary& v = vocabulary();
    const int bankIndex = longestKeySlot();
    const QuestionFieldList fields = questionFieldsOf(bankRecords()[bankIndex]);
    // The model answer goes the program's way up to the database: tidied, then routed.
    const QString answer = renderModelAnswer(bankIndex, v.displayNames);
    const NormaliseResult tidied =
        normaliseStatement(answer, static_cast<int>(answer.size()), v.displayNames, true);
    const QString executed = routeStatement(tidied.text, v.displayNames, v.schemaNames).executed;
    if (checkAnswer(executed, fields, Mode::TestYourself).verdict != Verdict::Correct) {
        state.SkipWithError("the model answer is not judged correct");
        return;
    }
    for (auto _ : state) {
        CheckResult result = checkAnswer(executed, fields, Mode::TestYourself);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("slot " + std::to_string(bankIndex));
}

BENCHMARK_CAPTURE(BM_NormaliseStatement, tidy, &tidyStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NormaliseStatement, untidy, &untidyStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
