/*
 * Decides whether a statement judged wrong still returns the key's rows, and finds what a key's
 * template sorts on. keyTemplate picks a template: the bank's model answer, or a school record's
 * own. templateIsOrdered and templateOrderColumns read the template's ORDER BY clause and map each
 * {n} term to a result column through the drawn display names. sameRows then compares the rows as
 * a multiset, as a fixed sequence, or as runs of tied rows, depending on what those two found.
 */
#include "session/second_opinion.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

#include "authoring/question_record.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"

namespace bsql {

namespace {

// Spaces are part of the marker, so an ORDER BY written in lower case or with other spacing reads
// as no order at all.
const QString kOrderBy = QStringLiteral(" ORDER BY ");

// Only bank slots have a template here; an out-of-range index gives an empty one, which reads as
// unordered with no columns.
QString keyTemplate(int bankIndex) {
    if (bankIndex < 0 || bankIndex >= kBankRecordCount) return {};
    return modelAnswerTemplates()[static_cast<std::size_t>(bankIndex)];
}

// The arguments are copies, so sorting leaves the caller's order alone; equality after sorting
// means the same rows the same number of times, e.g. [a],[b],[a] equals [a],[a],[b] but not
// [a],[b],[b].
bool sameMultiset(std::vector<QStringList> a, std::vector<QStringList> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Every index in columns must be valid for both rows; they come from the key's headings, whose
// count already equals the statement's.
bool tied(const QStringList& a, const QStringList& b, const std::vector<int>& columns) {
    return std::all_of(columns.begin(), columns.end(), [&](int c) { return a[c] == b[c]; });
}

}  // namespace

QString sameRowsNote() {
    return QCoreApplication::translate(
        "bsql::ExerciseSession",
        "Your statement returns the right rows; the checker expects them written another way.");
}

bool sameRows(const ResultRows& statement, const ResultRows& key, bool ordered,
              const std::vector<int>& orderColumns) {
    // Only the number of headings counts, so renamed columns still match.
    if (statement.headings.size() != key.headings.size()) return false;
    if (statement.rows.size() != key.rows.size()) return false;
    if (!ordered) return sameMultiset(statement.rows, key.rows);
    // Ordered, but on nothing found among the result columns: the rows must match one for one.
    if (orderColumns.empty()) return statement.rows == key.rows;
    // Runs of rows the key's order leaves tied are compared as multisets, one run after another.
    const auto& rows = key.rows;
    // Example, ordered on column 0: key rows [1,x],[1,y],[2,z] form runs 0–1 and 2; the
    // statement's rows [1,y],[1,x],[2,z] match run by run, but [2,z],[1,x],[1,y] fail on the first
    // run.
    std::size_t start = 0;
    while (start < rows.size()) {
        std::size_t end = start + 1;
        while (end < rows.size() && tied(rows[start], rows[end], orderColumns)) ++end;
        const auto from = static_cast<std::ptrdiff_t>(start);
        const auto to = static_cast<std::ptrdiff_t>(end);
        // Runs are cut from the key's rows, and the statement's rows at the same positions form
        // the other multiset; equal row counts keep these slices in range.
        if (!sameMultiset({statement.rows.begin() + from, statement.rows.begin() + to},
                          {rows.begin() + from, rows.begin() + to}))
            return false;
        start = end;
    }
    return true;
}

// A school question's record carries its own model answer; a record without one gives an empty
// template.
QString keyTemplate(int bankIndex, const QString& record) {
    if (isSchoolSlot(bankIndex)) return modelAnswerTemplateOf(record).value_or(QString());
    return keyTemplate(bankIndex);
}

bool keyIsOrdered(int bankIndex) {
    return templateIsOrdered(keyTemplate(bankIndex));
}

bool templateIsOrdered(const QString& pattern) {
    return pattern.contains(kOrderBy);
}

std::vector<int> keyOrderColumns(int bankIndex, const NameList& displayNames,
                                 const QStringList& keyHeadings) {
    return templateOrderColumns(keyTemplate(bankIndex), displayNames, keyHeadings);
}

std::vector<int> templateOrderColumns(const QString& pattern, const NameList& displayNames,
                                      const QStringList& keyHeadings) {
    // Everything after the marker is split on commas, so "ORDER BY {3} DESC, {5}" gives slots 3
    // and 5, each then looked up by its display name among the key's headings.
    const qsizetype at = pattern.indexOf(kOrderBy);
    if (at < 0) return {};
    static const QRegularExpression kTerm(QStringLiteral(R"(^\{(\d+)\}( DESC| ASC)?$)"));
    std::vector<int> columns;
    for (const QString& term : pattern.mid(at + kOrderBy.size()).split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = kTerm.match(term.trimmed());
        // Any term that is not a bare {n} with an optional direction, such as an expression or a
        // trailing LIMIT, makes the whole list empty.
        if (!match.hasMatch()) return {};
        const int name = match.captured(1).toInt();
        // Guards the index into displayNames.
        if (name < 0 || name >= kVocabularySlots) return {};
        const QString& heading = displayNames[static_cast<std::size_t>(name)];
        // Two result columns headed alike leave it unclear which one sorts.
        if (keyHeadings.count(heading) != 1) return {};
        // The heading must match exactly, case included.
        const qsizetype column = keyHeadings.indexOf(heading);
        columns.push_back(int(column));
    }
    return columns;
}

}  // namespace bsql
