#include "checking/checker.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/text_util.h"
#include "schema/database_schema.h"

namespace bsql {

using namespace Qt::StringLiterals;

namespace {

// nullopt: the stage passed and the check goes on.
using Outcome = std::optional<CheckResult>;

CheckResult wrong(const QString& message) {
    return {Verdict::Wrong, message};
}
// A piece the check needs is missing from the statement: still wrong, and said in the words of
// the stage that needed it.
CheckResult abandoned(const QString& message) {
    return {Verdict::Abandoned, message};
}

const QString kItemSeparator = u"½"_s;
const QString kTail = u"/"_s;

bool hasOperator(const QString& condition) {
    for (QChar c : condition)
        if (c == u'=' || c == u'>' || c == u'<' || c == u' ') return true;
    return false;
}

// Names and keywords have no case in SQL, values in quotes do: the key spells one table
// "tblsalary", and a value 'Anna' is not 'anna'.
QString foldedOutsideQuotes(const QString& item) {
    QString folded = item;
    bool quoted = false;
    for (QChar& c : folded) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            c = c.toUpper();
    }
    return folded;
}

// Each student item uses up the first key item that contains it. An emptied key item stands for
// a used one, so empty key items never match and are never missed.
Outcome matchItems(const QStringList& student, const QStringList& key, const QString& suffix,
                   bool needOperator, const QString& extra, const QString& lacking) {
    QStringList keyItems;
    keyItems.reserve(key.size());
    for (const QString& item : key)
        keyItems.append(item.isEmpty() ? QString() : foldedOutsideQuotes(item + suffix));
    for (const QString& written : student) {
        const QString item = foldedOutsideQuotes(written + suffix);
        bool found = false;
        if (!needOperator || hasOperator(item)) {
            for (QString& keyItem : keyItems) {
                if (!keyItem.isEmpty() && keyItem.contains(item)) {
                    keyItem.clear();
                    found = true;
                    break;
                }
            }
        }
        if (!found) return wrong(extra);
    }
    for (const QString& keyItem : keyItems)
        if (!keyItem.isEmpty()) return wrong(lacking);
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
Outcome conditionTest(const QString& statement, const QString& source,
                      const QuestionFieldList& questionFields, bool needOperator) {
    const QString& conditions = questionFields[7];
    const bool hasWhere = statement.contains(u"WHERE"_s);
    if (conditions == u"-"_s) {
        if (hasWhere)
            return wrong(
                QCoreApplication::translate("bsql::Checker", "5.1 No conditions are expected!"));
        return std::nullopt;
    }
    const QString expected =
        QCoreApplication::translate("bsql::Checker", "5.2 Conditions are expected!");
    if (!hasWhere) return wrong(expected);

    // "WHERE" only inside a word or a value, or ending the statement: no clause to read.
    const QStringList clauses = text::cut(source, u" WHERE "_s);
    if (clauses.size() < 2) return abandoned(expected);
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
        student, key, kTail, needOperator,
        QCoreApplication::translate("bsql::Checker", "6. Not correct condition!"),
        QCoreApplication::translate("bsql::Checker", "7. At least one condition is lacking!"));
}

// The order test, after the stages it follows.
Outcome orderTest(const QString& statement, const QStringList& studentTables,
                  const QuestionFieldList& questionFields);

CheckResult checkSelect(const QString& statement, const QuestionFieldList& questionFields) {
    if (text::substringAt(statement, 1, 6) != questionFields[3])
        return wrong(
            QCoreApplication::translate("bsql::Checker", "1. Wrong kind of SQL statement!"));

    const QString afterSelect = text::fromPosition(statement, 8);
    const QStringList pieces = text::cut(afterSelect, u" FROM "_s);
    QStringList fields = text::cut(pieces[0], u","_s);
    for (QString& field : fields) field = text::firstWord(field);
    if (Outcome out = matchItems(
            fields, text::cut(questionFields[4], kItemSeparator), QString(), false,
            QCoreApplication::translate("bsql::Checker", "2. Too many fields or wrong table!"),
            QCoreApplication::translate("bsql::Checker",
                                        "3. At least one field is lacking or wrong table!")))
        return *out;

    const QString tooManyTables =
        QCoreApplication::translate("bsql::Checker", "4.1 Too many tables!");
    const QString tablesLacking =
        QCoreApplication::translate("bsql::Checker", "4.2 At least one table is lacking!");
    if (pieces.size() < 2) return abandoned(tablesLacking);
    const QStringList tables = text::cut(text::firstWord(pieces[1]), u","_s);
    if (Outcome out = matchItems(tables, text::cut(questionFields[6], kItemSeparator), QString(),
                                 false, tooManyTables, tablesLacking))
        return *out;

    if (Outcome out = conditionTest(statement, afterSelect, questionFields, true)) return *out;
    if (Outcome out = orderTest(statement, tables, questionFields)) return *out;
    return {Verdict::Correct, std::nullopt};
}

struct SortKey {
    QString table;  // empty when the column cannot be placed in one table
    QString column;
    bool descending = false;
};

QString withoutBrackets(QString name) {
    name.remove(u'[');
    name.remove(u']');
    return name;
}

// The sort keys after the last "ORDER BY", each column placed in the one table of tables that
// has it; nullopt when there is no ORDER BY.
std::optional<std::vector<SortKey>> sortKeys(const QString& text, const QStringList& tables) {
    const qsizetype at = text.lastIndexOf(u"ORDER BY "_s);
    if (at < 0 || (at > 0 && text[at - 1] != u' ')) return std::nullopt;
    std::vector<SortKey> keys;
    for (const QString& item : text::cut(text.mid(at + 9), u","_s)) {
        QStringList words = text::trimBlanks(item).split(u' ', Qt::SkipEmptyParts);
        SortKey key;
        if (words.size() > 1) {
            const QString last = words.last().toUpper();
            if (last == u"DESC"_s || last == u"ASC"_s) {
                key.descending = last == u"DESC"_s;
                words.removeLast();
            }
        }
        key.column = withoutBrackets(words.join(u' '));
        const qsizetype dot = key.column.lastIndexOf(u'.');
        if (dot >= 0) {
            key.table = key.column.left(dot);
            key.column = key.column.mid(dot + 1);
        } else {
            for (const QString& table : tables) {
                const schema::Table* known = schema::tableNamed(table);
                if (!known || !known->hasColumn(key.column)) continue;
                if (!key.table.isEmpty()) {
                    key.table.clear();
                    break;
                }
                key.table = table;
            }
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

bool sameSortKey(const SortKey& a, const SortKey& b) {
    const bool sameTable = a.table.isEmpty() || b.table.isEmpty() ||
                           a.table.compare(b.table, Qt::CaseInsensitive) == 0;
    return sameTable && a.descending == b.descending &&
           a.column.compare(b.column, Qt::CaseInsensitive) == 0;
}

// The same columns in the same sequence, each in the same direction; ASC is what no direction
// means, and a column may be named with its table or without.
Outcome orderTest(const QString& statement, const QStringList& studentTables,
                  const QuestionFieldList& questionFields) {
    const QString& order = questionFields[8];
    if (order == u"-"_s) return std::nullopt;
    const QString message =
        QCoreApplication::translate("bsql::Checker", "8. The order is not correct!");
    const auto student = sortKeys(statement, studentTables);
    if (!student) return statement.contains(u"ORDER"_s) ? wrong(message) : abandoned(message);
    QStringList keyTables = text::cut(questionFields[6], kItemSeparator);
    keyTables.removeAll(QString());
    const auto key = sortKeys(order, keyTables);
    if (!key ||
        !std::equal(student->begin(), student->end(), key->begin(), key->end(), sameSortKey))
        return wrong(message);
    return std::nullopt;
}

bool isNull(const QString& value) {
    return text::trimBlanks(value).compare(u"NULL"_s, Qt::CaseInsensitive) == 0;
}

// A column given NULL is left empty, as one left out: with no defaults in the schema the row is
// the same, and a counter given NULL counts on.
QStringList withoutNullPairs(const QStringList& pairs) {
    QStringList kept;
    for (const QString& pair : pairs)
        if (!isNull(pair.mid(pair.indexOf(u'=') + 1))) kept.append(pair);
    return kept;
}

CheckResult checkInsert(const QString& statement, const QuestionFieldList& questionFields) {
    if (text::substringAt(statement, 1, 11) != u"INSERT INTO"_s)
        return wrong(
            QCoreApplication::translate("bsql::Checker", "1. Wrong kind of SQL statement!"));
    const QString afterKeyword = text::fromPosition(statement, 13);
    const QString table = text::firstWord(afterKeyword);
    if (table != questionFields[4])
        return wrong(QCoreApplication::translate("bsql::Checker", "2. Wrong table!"));

    const QString fieldsAndData = QCoreApplication::translate(
        "bsql::Checker", "3. The number of fields does not match number of data!");
    const QStringList brackets = text::cut(afterKeyword, u"("_s);
    QStringList names;
    QStringList values;
    const QString afterTable = text::trimBlanks(afterKeyword.mid(table.size()));
    if (afterTable.startsWith(u"VALUES"_s, Qt::CaseInsensitive) && brackets.size() >= 2) {
        // Without a column list the values fill every column in the table's order.
        if (const schema::Table* known = schema::tableNamed(table)) names = known->columnNames();
        values = text::cut(text::beforeFirst(brackets[1], u")"_s), u","_s);
    } else {
        if (brackets.size() < 3) return abandoned(fieldsAndData);
        names = text::cut(text::beforeFirst(brackets[1], u")"_s), u","_s);
        values = text::cut(text::beforeFirst(brackets[2], u")"_s), u","_s);
    }
    if (values.size() != names.size()) return wrong(fieldsAndData);

    QStringList student;
    student.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        student.append(text::trimBlanks(names[i]) + u'=' + text::trimBlanks(values[i]));
    student = withoutNullPairs(student);
    const QStringList key = withoutNullPairs(text::cut(questionFields[5], kItemSeparator));
    if (key.size() != student.size())
        return wrong(QCoreApplication::translate(
            "bsql::Checker", "4. The number of fields in the statement is not correct!"));

    // With equal counts every key item is used up once all student items matched.
    if (Outcome out = matchItems(
            student, key, kTail, false,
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

    const QString fieldCount = QCoreApplication::translate(
        "bsql::Checker", "4. The number of fields in the statement is not correct!");
    const QStringList setPieces = text::cut(afterKeyword, u"SET "_s);
    if (setPieces.size() < 2) return abandoned(fieldCount);
    const QStringList student = text::cut(text::beforeFirst(setPieces[1], u" WHERE"_s), u","_s);
    const QStringList key = text::cut(questionFields[5], kItemSeparator);
    if (key.size() != student.size()) return wrong(fieldCount);

    if (Outcome out = matchItems(
            student, key, kTail, false,
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is not correct!"),
            QCoreApplication::translate("bsql::Checker", "5.1 At least one field is not correct!")))
        return *out;
    // A bare value repeating the tail of a key condition is accepted here.
    if (Outcome out = conditionTest(statement, statement, questionFields, false)) return *out;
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
