#include "checking/checker.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <utility>

#include "common/text_util.h"

namespace bsql {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMatchRows = 16;
constexpr int kStudent = 0;
constexpr int kKey = 1;
using MatchTable = std::array<std::array<QString, 2>, kMatchRows>;

// nullopt: the stage passed and the check goes on.
using Outcome = std::optional<CheckResult>;

CheckResult wrong(const QString& message) {
    return {Verdict::Wrong, message};
}
CheckResult abandoned() {
    return {Verdict::Abandoned, std::nullopt};
}

const QString kItemSeparator = u"½"_s;
const QString kTail = u"/"_s;

// Puts a list into one column of the table; false when it does not fit.
bool fill(MatchTable& table, int column, const QStringList& items, const QString& suffix) {
    if (items.size() > kMatchRows) return false;
    for (qsizetype row = 0; row < items.size(); ++row) table[row][column] = items[row] + suffix;
    return true;
}

bool hasOperator(const QString& condition) {
    for (QChar c : condition)
        if (c == u'=' || c == u'>' || c == u'<' || c == u' ') return true;
    return false;
}

// Each student item uses up the first key item that contains it. An emptied key item stands for
// a used one, so empty key items never match and are never missed.
Outcome matchItems(MatchTable& table, const QStringList& student, const QStringList& key,
                   const QString& suffix, bool needOperator, const QString& extra,
                   const QString& lacking) {
    if (!fill(table, kStudent, student, suffix) || !fill(table, kKey, key, suffix))
        return abandoned();
    const int keyCount = static_cast<int>(key.size());
    for (int row = 0; row < student.size(); ++row) {
        const QString& item = table[row][kStudent];
        bool found = false;
        if (!needOperator || hasOperator(item)) {
            for (int k = 0; k < keyCount && !found; ++k) {
                QString& keyItem = table[k][kKey];
                if (!keyItem.isEmpty() && keyItem.contains(item)) {
                    keyItem.clear();
                    found = true;
                }
            }
        }
        if (!found) return wrong(extra);
    }
    for (int k = 0; k < keyCount; ++k)
        if (!table[k][kKey].isEmpty()) return wrong(lacking);
    return std::nullopt;
}

QString prepareCondition(QString piece) {
    // LIKE is held in a spelling without blanks while the piece is cut and trimmed.
    piece = text::replaced(piece, u" LIKE "_s, u"_LIKE_"_s);
    piece = text::trimBlanks(text::beforeFirst(piece, u"~"_s));
    static const std::array<std::pair<QString, QString>, 4> kJoins = {{
        {u"tblSalary.CId=tblCompany.CId"_s, u"tblCompany.CId=tblSalary.CId"_s},
        {u"tblPerson.PId=tblSalary.PId"_s, u"tblSalary.PId=tblPerson.PId"_s},
        {u"tblTaxArea.TId=tblPerson.TId"_s, u"tblPerson.TId=tblTaxArea.TId"_s},
        {u"MarriedTo=PId"_s, u"PId=MarriedTo"_s},
    }};
    for (const auto& [written, keyForm] : kJoins) {
        if (piece == written) {
            piece = keyForm;
            break;
        }
    }
    return text::replaced(piece, u"_LIKE_"_s, u" LIKE "_s);
}

// source is the text the WHERE clause is cut from; statement decides whether there is one at all.
Outcome conditionTest(MatchTable& table, const QString& statement, const QString& source,
                      const QuestionFieldList& questionFields, bool needOperator) {
    const QString& conditions = questionFields[7];
    const bool hasWhere = statement.contains(u"WHERE"_s);
    if (conditions == u"-"_s) {
        if (hasWhere)
            return wrong(
                QCoreApplication::translate("bsql::Checker", "5.1 No conditions are expected!"));
        return std::nullopt;
    }
    if (!hasWhere)
        return wrong(QCoreApplication::translate("bsql::Checker", "5.2 Conditions are expected!"));

    const QStringList clauses = text::cut(source, u" WHERE "_s);
    if (clauses.size() < 2) return abandoned();
    QString where = text::beforeFirst(clauses[1], u" GROUP BY"_s);
    where = text::beforeFirst(where, u" ORDER BY"_s);
    where = text::beforeFirst(where, u";"_s);

    const QString code = text::beforeFirst(conditions, kItemSeparator);
    static const std::array<QString, 6> kKnownCodes = {u"1a"_s, u"2a"_s, u"3a"_s,
                                                       u"4a"_s, u"2b"_s, u"3b"_s};
    if (std::find(kKnownCodes.begin(), kKnownCodes.end(), code) == kKnownCodes.end())
        return std::nullopt;

    where = text::replaced(text::replaced(where, u"("_s, QString()), u")"_s, QString());
    const QString joiner = code.contains(u'a') ? u" AND "_s : u" OR "_s;
    QStringList student = text::cut(where, joiner);
    for (QString& piece : student) piece = prepareCondition(piece);
    const QStringList key = text::cut(text::fromPosition(conditions, 4), kItemSeparator);
    return matchItems(
        table, student, key, kTail, needOperator,
        QCoreApplication::translate("bsql::Checker", "6. Not correct condition!"),
        QCoreApplication::translate("bsql::Checker", "7. At least one condition is lacking!"));
}

CheckResult checkSelect(const QString& statement, const QuestionFieldList& questionFields) {
    if (text::substringAt(statement, 1, 6) != questionFields[3])
        return wrong(
            QCoreApplication::translate("bsql::Checker", "1. Wrong kind of SQL statement!"));
    MatchTable table;

    const QString afterSelect = text::fromPosition(statement, 8);
    const QStringList pieces = text::cut(afterSelect, u" FROM "_s);
    QStringList fields = text::cut(pieces[0], u","_s);
    for (QString& field : fields) field = text::firstWord(field);
    if (Outcome out = matchItems(
            table, fields, text::cut(questionFields[4], kItemSeparator), QString(), false,
            QCoreApplication::translate("bsql::Checker", "2. Too many fields or wrong table!"),
            QCoreApplication::translate("bsql::Checker",
                                        "3. At least one field is lacking or wrong table!")))
        return *out;

    if (pieces.size() < 2) return abandoned();
    const QStringList tables = text::cut(text::firstWord(pieces[1]), u","_s);
    if (Outcome out = matchItems(
            table, tables, text::cut(questionFields[6], kItemSeparator), QString(), false,
            QCoreApplication::translate("bsql::Checker", "4.1 Too many tables!"),
            QCoreApplication::translate("bsql::Checker", "4.2 At least one table is lacking!")))
        return *out;

    if (Outcome out = conditionTest(table, statement, afterSelect, questionFields, true))
        return *out;

    const QString& order = questionFields[8];
    if (order != u"-"_s) {
        const int at = text::positionOf(statement, u"ORDER"_s);
        if (at == 0) return abandoned();
        QString written = text::replaced(text::fromPosition(statement, at), u";"_s, QString());
        written = text::trimBlanks(text::replaced(written, u"ASC"_s, QString()));
        if (written != order)
            return wrong(
                QCoreApplication::translate("bsql::Checker", "8. The order is not correct!"));
    }
    return {Verdict::Correct, std::nullopt};
}

CheckResult checkInsert(const QString& statement, const QuestionFieldList& questionFields) {
    if (text::substringAt(statement, 1, 11) != u"INSERT INTO"_s)
        return wrong(
            QCoreApplication::translate("bsql::Checker", "1. Wrong kind of SQL statement!"));
    const QString afterKeyword = text::fromPosition(statement, 13);
    if (text::firstWord(afterKeyword) != questionFields[4])
        return wrong(QCoreApplication::translate("bsql::Checker", "2. Wrong table!"));

    const QStringList brackets = text::cut(afterKeyword, u"("_s);
    if (brackets.size() < 3) return abandoned();
    const QStringList names = text::cut(text::beforeFirst(brackets[1], u")"_s), u","_s);
    const QStringList values = text::cut(text::beforeFirst(brackets[2], u")"_s), u","_s);
    // Either list must fit the table before the two are compared.
    if (names.size() > kMatchRows || values.size() > kMatchRows) return abandoned();
    if (values.size() != names.size())
        return wrong(QCoreApplication::translate(
            "bsql::Checker", "3. The number of fields does not match number of data!"));

    QStringList student;
    student.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) student.append(names[i] + u'=' + values[i]);
    const QStringList key = text::cut(questionFields[5], kItemSeparator);
    if (key.size() > kMatchRows) return abandoned();
    if (key.size() != student.size())
        return wrong(QCoreApplication::translate(
            "bsql::Checker", "4. The number of fields in the statement is not correct!"));

    // With equal counts every key item is used up once all student items matched.
    MatchTable table;
    if (Outcome out = matchItems(
            table, student, key, kTail, false,
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is wrong!"),
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is wrong!")))
        return *out;
    return {Verdict::Correct, std::nullopt};
}

CheckResult checkUpdate(const QString& statement, const QuestionFieldList& questionFields) {
    if (text::substringAt(statement, 1, 6) != u"UPDATE"_s)
        return wrong(
            QCoreApplication::translate("bsql::Checker", "1. Wrong kind of SQL statement!"));
    const QString afterKeyword = text::fromPosition(statement, 8);
    if (text::firstWord(afterKeyword) != questionFields[4])
        return wrong(QCoreApplication::translate("bsql::Checker", "2. Wrong table!"));

    const QStringList setPieces = text::cut(afterKeyword, u"SET "_s);
    if (setPieces.size() < 2) return abandoned();
    const QStringList student = text::cut(text::beforeFirst(setPieces[1], u" WHERE"_s), u","_s);
    if (student.size() > kMatchRows) return abandoned();
    const QStringList key = text::cut(questionFields[5], kItemSeparator);
    if (key.size() > kMatchRows) return abandoned();
    if (key.size() != student.size())
        return wrong(QCoreApplication::translate(
            "bsql::Checker", "4. The number of fields in the statement is not correct!"));

    MatchTable table;
    if (Outcome out = matchItems(
            table, student, key, kTail, false,
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is not correct!"),
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is not correct!")))
        return *out;
    // A bare value repeating the tail of a key condition is accepted here.
    if (Outcome out = conditionTest(table, statement, statement, questionFields, false))
        return *out;
    return {Verdict::Correct, std::nullopt};
}

}  // namespace

CheckResult checkAnswer(const QString& executed, const QuestionFieldList& questionFields,
                        Mode programMode) {
    QString statement = text::trimBlanks(text::replaced(executed, u";"_s, QString()));
    statement = text::trimBlanks(text::replaced(statement, u"DELETE FROM"_s, u"DELETE * FROM"_s));
    statement = text::trimBlanks(text::replaced(statement, u"  "_s, u" "_s));

    const QString& kind = questionFields[3];
    if (kind == u"SELECT"_s || kind == u"DELETE"_s) return checkSelect(statement, questionFields);
    if (kind == u"INSERT"_s) return checkInsert(statement, questionFields);
    if (kind == u"UPDATE"_s) return checkUpdate(statement, questionFields);
    // The test shows no verdicts while it runs.
    if (programMode == Mode::Test) return {Verdict::Wrong, std::nullopt};
    return wrong(QCoreApplication::translate("bsql::Checker", "Wrong answer!"));
}

}  // namespace bsql
