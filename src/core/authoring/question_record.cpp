/*
 * Turns a teacher's key statement into a question record, and checks records. recordFromKey first
 * checks the category, points and text. It then tidies the key as the statement box would, with
 * the normaliser run until the text stays, in the database's own names, and routes it to its
 * executed form. It refuses any construct the checker cannot judge and builds the record body for
 * a SELECT, DELETE, INSERT or UPDATE in the field and item layout the checker reads. Finally the
 * record must accept both the key and its own model answer. recordFault checks an existing record
 * by running its model answer on a fresh copy of the master image and judging it;
 * makeQuestionRecord chains both and also runs the key.
 */
#include "authoring/question_record.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <vector>

#include "authoring/record_parts.h"
#include "checking/checker.h"
#include "checking/normaliser.h"
#include "common/text_util.h"
#include "database/working_database.h"
#include "schema/database_schema.h"
#include "schema/statement_routing.h"
#include "schema/vocabulary.h"

namespace bsql {

using namespace Qt::StringLiterals;
using namespace authoring;

namespace {

// The columns that two tables share, each with the join condition in the order the checker
// turns both written orders into.
struct Join {
    // One link between two tables. first and second are table names, ordered by schema index;
    // column is the name the two tables share.
    QString first;
    QString second;
    QString column;
    // Example: first "A", second "B", column "Id" gives "A.Id=B.Id".
    QString keyForm() const { return first + u'.' + column + u'=' + second + u'.' + column; }
};
// Built once from schema::links. A link from a table to itself is skipped, and links beyond the
// third are ignored. If there are fewer than three links, the remaining entries keep empty names.
const std::array<Join, 3>& joins() {
    // The schema's links between two tables; the checker writes each with the table shown
    // first in the diagram on the left.
    static const std::array<Join, 3> kJoins = [] {
        std::array<Join, 3> joins;
        std::size_t n = 0;
        for (const schema::Link& link : schema::links()) {
            if (link.oneTable == link.manyTable || n == joins.size()) continue;
            const Table& one = schema::tables()[std::size_t(link.oneTable)];
            const Table& many = schema::tables()[std::size_t(link.manyTable)];
            // The table with the lower schema index is written first, whichever side of the link
            // it is. The column's name is taken from the "one" side.
            const bool oneFirst = link.oneTable < link.manyTable;
            joins[n++] = {(oneFirst ? one : many).name(), (oneFirst ? many : one).name(),
                          one.columns[std::size_t(link.oneColumn)].name()};
        }
        return joins;
    }();
    return kJoins;
}

// ---------------------------------------------------------------------------------------------
// The statement as the checker sees it.

// The names the normaliser knows while a statement in the database's own names is tidied: slot
// 14 repeats slot 2's "Name", and the normaliser writes a word with the spellings of every slot
// that has its capitals, so it would become "NameName".
const NameList& ownTidyNames() {
    static const NameList kNames = [] {
        NameList names = ownNames();
        names[14].clear();
        return names;
    }();
    return kNames;
}

// Each newline, carriage return or tab becomes one blank, so a key typed over several lines is
// tidied as a single line.
QString oneLine(QString typed) {
    for (QChar& c : typed)
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    return typed;
}

// Tidied as the statement box leaves it: the normaliser runs again after each change (a lower-case
// "sum (" only loses its blank in the second run), so it is run until the text stays.
NormaliseResult tidied(const QString& typed, const NameList& names) {
    NormaliseResult result;
    result.text = oneLine(typed);
    // At most four runs. The loop stops at the first error or when the text no longer changes; if
    // the text still changes, the fourth run's result is kept.
    for (int run = 0; run < 4; ++run) {
        const QString before = result.text;
        result = normaliseStatement(before, int(before.size()), names, true);
        if (!result.error.isEmpty() || result.text == before) break;
    }
    return result;
}

// why stays empty when the statement is judged correct.
struct Judged {
    bool correct = false;
    QString why;
};

// The statement typed with names, tidied and routed as a student's is, judged by the record.
Judged judge(const QString& typed, const QString& record, const NameList& tidyNames,
             const NameList& names, const NameList& schemaNames) {
    // Tidy, route and check happen in this order. The first step that fails gives the reason, so a
    // tidying error is reported before any judging.
    const NormaliseResult tidy = tidied(typed, tidyNames);
    if (!tidy.error.isEmpty()) return {false, tidy.error};
    const RoutedStatement routed = routeStatement(tidy.text, names, schemaNames);
    if (routed.executed.isEmpty()) return {false, u"it cannot be translated"_s};
    // The record is judged in Mode::TestYourself, on its fields as fieldsOf splits them.
    const CheckResult check = checkAnswer(routed.executed, fieldsOf(record), Mode::TestYourself);
    if (check.verdict == Verdict::Correct) return {true, {}};
    return {false, check.message.value_or(u"it is judged wrong"_s)};
}

// The database's own names are used for tidying, routing and the schema alike. Only tidying uses
// the variant with slot 14 cleared.
Judged judgeInOwnNames(const QString& typed, const QString& record) {
    return judge(typed, record, ownTidyNames(), ownNames(), ownNames());
}

// ---------------------------------------------------------------------------------------------
// Reading a condition.

// A string literal, a number, or NULL.
const QString kValue = uR"((?:'(?:[^']|'')*'|-?\d+(?:\.\d+)?|NULL))"_s;
// A column name with an optional "tbl..." qualifier, captured as one group that includes the
// qualifier. The pattern also matches the word NULL.
const QString kColumn = uR"(((?:tbl\w+\.)?[A-Za-z_]\w*))"_s;

struct Condition {
    ColumnRef column;
    QString rest;  // what follows the column, exactly as written
    // Set for a column=column piece that matches one of joins(). joined then points into that
    // static array, so the pointer stays valid.
    bool join = false;
    const Join* joined = nullptr;
    bool ordering = false;  // LIKE or a comparison other than "="
};

// The join form is tried before the other forms, so any "name=name" piece is read as a join or
// refused as one.
std::optional<Condition> readCondition(const QString& piece, const std::vector<const Table*>& from,
                                       QString* error) {
    // The patterns allow no blank around the operator, so "Age > 30" matches none of the forms and
    // is refused.
    static const QRegularExpression kCompare(u"^"_s + kColumn + u"(=|<>|!=|<=|>=|<|>)"_s + kValue +
                                             u"$"_s);
    static const QRegularExpression kLike(u"^"_s + kColumn + u"( NOT)? LIKE '(?:[^']|'')*'$"_s);
    static const QRegularExpression kNull(u"^"_s + kColumn + u" IS (?:NOT )?NULL$"_s);
    static const QRegularExpression kJoinForm(u"^"_s + kColumn + u"="_s + kColumn + u"$"_s);
    QRegularExpressionMatch match;
    Condition condition;
    if ((match = kJoinForm.match(piece)).hasMatch()) {
        const auto left = resolve(match.captured(1), from, error);
        if (!left) return std::nullopt;
        const auto right = resolve(match.captured(2), from, error);
        if (!right) return std::nullopt;
        for (const Join& join : joins()) {
            // Both sides must be the link's column, and the tables must be the link's pair in
            // either order. So "B.Id=A.Id" matches the join {A, B, Id}. The left side becomes
            // condition.column.
            const bool sameColumn = left->bare() == join.column && right->bare() == join.column;
            const QString a = left->table->name(), b = right->table->name();
            if (sameColumn &&
                ((a == join.first && b == join.second) || (a == join.second && b == join.first))) {
                condition.column = *left;
                condition.join = true;
                condition.joined = &join;
                return condition;
            }
        }
        *error =
            u"The condition %1 compares two columns; the checker judges only the joins "
            u"tblCompany.CId=tblSalary.CId, tblSalary.PId=tblPerson.PId and "
            u"tblPerson.TId=tblTaxArea.TId."_s.arg(piece);
        return std::nullopt;
    }
    // match is assigned only by a test that is actually tried, so after these lines it holds the
    // pattern that succeeded.
    const bool compare = (match = kCompare.match(piece)).hasMatch();
    const bool like = !compare && (match = kLike.match(piece)).hasMatch();
    const bool null = !compare && !like && (match = kNull.match(piece)).hasMatch();
    if (!compare && !like && !null) {
        *error =
            u"The condition %1 is not one the checker can judge: a column, an operator and a "
            u"value, a LIKE, an IS NULL or a join."_s.arg(piece);
        return std::nullopt;
    }
    const auto column = resolve(match.captured(1), from, error);
    if (!column) return std::nullopt;
    condition.column = *column;
    // Group 1 starts at position 0 because every pattern is anchored, so its length is where the
    // rest begins. Example: "tblPerson.Age>=30" gives rest ">=30" with ordering set.
    condition.rest = piece.mid(match.capturedLength(1));
    condition.ordering = like || (compare && match.captured(2) != u"="_s);
    return condition;
}

// A column that two tables of the statement share, equated by a join among the conditions: the
// other table's form of the same column, empty when there is none.
QString otherForm(const ColumnRef& column, const std::vector<const Join*>& equated) {
    for (const Join* join : equated) {
        if (column.bare() != join->column) continue;
        if (column.table->name() == join->first) return join->second + u'.' + join->column;
        if (column.table->name() == join->second) return join->first + u'.' + join->column;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Pieces of the executed statement.

// The statement with the insides of its string literals blanked, for looking at its words.
QString withoutLiterals(const QString& statement) {
    // Quotes are kept and each character between them becomes "x", so the length is unchanged.
    // "Name='AND'" becomes "Name='xxx'", and words inside values never match.
    QString out;
    bool inside = false;
    for (QChar c : statement) {
        if (c == u'\'') {
            inside = !inside;
            out += c;
        } else {
            out += inside ? u'x' : c;
        }
    }
    return out;
}

// The patterns are tried in list order and the first match gives the reason, ignoring case.
// ".\bSELECT" needs at least one character before SELECT, so only a SELECT after the start counts
// as a subquery.
std::optional<QString> refusedWord(const QString& normalised) {
    struct Word {
        const char16_t* pattern;
        const char16_t* reason;
    };
    static const std::array<Word, 12> kWords = {{
        {u"\\bGROUP\\s+BY\\b", u"The checker cannot judge GROUP BY."},
        {u"\\bHAVING\\b", u"The checker cannot judge HAVING."},
        {u"\\bJOIN\\b",
         u"The checker cannot judge JOIN: name the tables in FROM and write the "
         u"join condition in WHERE."},
        {u"\\bDISTINCT\\b", u"The checker cannot judge DISTINCT."},
        {u"\\b(CREATE|DROP|ALTER)\\b", u"A question's answer cannot create or drop anything."},
        {u"\\b(UNION|INTERSECT|EXCEPT)\\b", u"The checker cannot judge a compound SELECT."},
        {u"\\bEXISTS\\b", u"The checker cannot judge a subquery."},
        {u".\\bSELECT\\b", u"The checker cannot judge a subquery."},
        {u"\\bBETWEEN\\b", u"The checker cannot judge BETWEEN: write two conditions."},
        {u"\\bIN\\s*\\(", u"The checker cannot judge IN: write the conditions joined by OR."},
        {u"\\bLIMIT\\b", u"The checker cannot judge LIMIT."},
        {u"\\bCOUNT\\s*\\(",
         u"The checker knows no COUNT: only SUM, MAX, MIN and AVG of one "
         u"column."},
    }};
    const QString words = withoutLiterals(normalised);
    for (const Word& word : kWords) {
        // Each pattern is compiled again on every call.
        const QRegularExpression pattern(QString::fromUtf16(word.pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(words).hasMatch()) return QString::fromUtf16(word.reason);
    }
    return std::nullopt;
}

// The conditions of a WHERE as the checker cuts them: "Na½item½..." or "-".
struct ConditionList {
    // "-" is what an UPDATE or SELECT without WHERE records.
    QString field = kNone;
    std::vector<Condition> conditions;
    // Joins that equate a column of two tables. They are filled only for AND conditions.
    std::vector<const Join*> equated;
};

std::optional<ConditionList> conditionsOf(const QString& executed, const QString& source,
                                          const std::vector<const Table*>& from,
                                          bool oneTableSelect, QString* error) {
    ConditionList list;
    // executed is only tested for WHERE; the cutting is done on source.
    if (!executed.contains(u"WHERE"_s)) return list;
    // Exactly one " WHERE " is required, so a second one refuses the key.
    const QStringList clauses = text::cut(source, u" WHERE "_s);
    if (clauses.size() != 2) {
        *error = u"The key's WHERE cannot be read."_s;
        return std::nullopt;
    }
    // Everything from ORDER BY on is dropped and every bracket is removed, so bracketed grouping
    // in a condition is not kept.
    QString where = text::beforeFirst(clauses[1], u" ORDER BY"_s);
    where = text::replaced(text::replaced(where, u"("_s, QString()), u")"_s, QString());
    const QString words = withoutLiterals(where);
    const bool hasAnd = words.contains(u" AND "_s);
    const bool hasOr = words.contains(u" OR "_s);
    // The test runs on literal-blanked text, so an AND or OR inside a quoted value does not count.
    if (hasAnd && hasOr) {
        *error = u"The checker cannot judge conditions that mix AND and OR."_s;
        return std::nullopt;
    }
    // With neither word present, cutting at " AND " gives the whole WHERE as one piece.
    const QString joiner = hasOr ? u" OR "_s : u" AND "_s;
    const QStringList pieces = text::cut(where, joiner);
    if (pieces.size() > 4) {
        *error = u"The checker judges at most four conditions."_s;
        return std::nullopt;
    }
    if (hasOr && pieces.size() > 3) {
        *error = u"The checker judges at most three conditions joined by OR."_s;
        return std::nullopt;
    }
    for (const QString& raw : pieces) {
        // As the checker prepares a piece: trimmed, cut at "~".
        const QString piece = text::trimBlanks(text::beforeFirst(raw, u"~"_s));
        // A piece must already be trimmed and hold no "~". Otherwise the checker's preparation
        // would change it and it would no longer be the condition that was judged.
        if (piece != raw || raw.contains(u'~')) {
            *error = u"The condition %1 cannot be read as the checker reads it."_s.arg(raw);
            return std::nullopt;
        }
        auto condition = readCondition(piece, from, error);
        if (!condition) return std::nullopt;
        list.conditions.push_back(*condition);
    }
    // Under OR a join does not equate the two columns, so they are not offered in each other's
    // form.
    if (!hasOr)
        for (const Condition& condition : list.conditions)
            if (condition.join) list.equated.push_back(condition.joined);

    QStringList items;
    for (const Condition& condition : list.conditions) {
        if (condition.join) {
            items << condition.joined->keyForm();
            continue;
        }
        // Examples: with an equated join, "A.Id=5/B.Id=5". For a one-table SELECT with a single
        // LIKE or ordering comparison, "Age>30/A.Age>30" puts the bare form first. Otherwise the
        // qualified form stands alone.
        const QString qualified = condition.column.qualified() + condition.rest;
        const QString other = otherForm(condition.column, list.equated);
        if (!other.isEmpty())
            items << qualified + u'/' + other + condition.rest;
        else if (oneTableSelect && pieces.size() == 1 && condition.ordering)
            items << condition.column.bare() + condition.rest + u'/' + qualified;
        else
            items << qualified;
    }
    // Example: two AND conditions give "2a", then kItem, then the two items joined by kItem. This
    // is the header that checkConditionHeader reads back.
    list.field = QString::number(items.size()) + (hasOr ? u'b' : u'a') + kItem + items.join(kItem);
    return list;
}

// The tables of a FROM written as the checker reads them: names and commas only.
std::optional<std::vector<const Table*>> tablesOf(const QString& clause, QString* error) {
    if (clause.contains(u' ')) {
        *error =
            u"The key's FROM holds more than table names (an alias or a join): the checker "
            u"reads only a list of tables."_s;
        return std::nullopt;
    }
    std::vector<const Table*> from;
    for (const QString& name : text::cut(clause, u","_s)) {
        const Table* table = tableNamed(name);
        if (!table) {
            *error = u"The key names %1, which is no table of the database."_s.arg(name);
            return std::nullopt;
        }
        if (std::find(from.begin(), from.end(), table) != from.end()) {
            *error = u"The key names the table %1 twice."_s.arg(name);
            return std::nullopt;
        }
        from.push_back(table);
    }
    return from;
}

// The text between " FROM " and the first of WHERE and ORDER BY.
QString fromClause(const QString& afterFrom) {
    QString clause = text::beforeFirst(afterFrom, u" WHERE "_s);
    clause = text::beforeFirst(clause, u" ORDER BY "_s);
    return clause;
}

// Trailing semicolons and blanks are removed repeatedly, so "x ;;" becomes "x". A semicolon still
// left inside means more than one statement.
QString stripSemicolon(QString statement) {
    statement = text::trimBlanks(statement);
    while (statement.endsWith(u';')) statement = text::trimBlanks(statement.chopped(1));
    return statement;
}

// A record from the executed statement, or a refusal in error.
std::optional<QString> selectOrDeleteBody(const QString& executed, bool isDelete, QString* error) {
    // Rewriting DELETE as "DELETE * FROM" gives both kinds the same shape, so one parser reads
    // them.
    const QString statement =
        isDelete ? text::replaced(executed, u"DELETE FROM "_s, u"DELETE * FROM "_s) : executed;
    // Keeps the text from the eighth character on, just after "SELECT " or "DELETE ", which have
    // the same length.
    const QString afterKeyword = text::fromPosition(statement, 8);
    // Exactly one " FROM " is required, so a second FROM, as in a subquery, is refused.
    const QStringList pieces = text::cut(afterKeyword, u" FROM "_s);
    if (pieces.size() != 2) {
        *error = u"The key's FROM cannot be read."_s;
        return std::nullopt;
    }
    auto from = tablesOf(fromClause(pieces[1]), error);
    if (!from) return std::nullopt;
    auto conditions =
        conditionsOf(statement, afterKeyword, *from, !isDelete && from->size() == 1, error);
    if (!conditions) return std::nullopt;

    QStringList fields;
    if (isDelete) {
        fields << kFieldMark + u'*';
    } else {
        // Example: with FROM A, "SUM(Salary)" becomes kFieldMark followed by
        // "SUM(Salary)/SUM(A.Salary)".
        static const QRegularExpression kAggregate(uR"(^(SUM|MAX|MIN|AVG)\(([\w.]+)\)$)"_s);
        static const QRegularExpression kName(uR"(^(?:tbl\w+\.)?\w+$)"_s);
        const QStringList written = text::cut(pieces[0], u","_s);
        bool aggregate = false;
        for (const QString& field : written) {
            // Only the first word of each listed field is looked at.
            const QString word = text::firstWord(field);
            const QRegularExpressionMatch match = kAggregate.match(word);
            if (match.hasMatch()) {
                const auto column = resolve(match.captured(2), *from, error);
                if (!column) return std::nullopt;
                const QString function = match.captured(1);
                fields << kFieldMark + function + u'(' + column->bare() + u")/"_s + function +
                              u'(' + column->qualified() + u')';
                aggregate = true;
                continue;
            }
            if (word.contains(u'(')) {
                *error =
                    u"The checker knows no function but SUM, MAX, MIN and AVG of one "
                    u"column."_s;
                return std::nullopt;
            }
            if (!kName.match(word).hasMatch()) {
                *error =
                    u"The field %1 is no column: the checker judges columns and the "
                    u"aggregates SUM, MAX, MIN and AVG."_s.arg(word);
                return std::nullopt;
            }
            const auto column = resolve(word, *from, error);
            if (!column) return std::nullopt;
            // A column equated by a join gets both forms, for example "A.Id/B.Id".
            const QString other = otherForm(*column, conditions->equated);
            fields << kFieldMark + column->qualified() +
                          (other.isEmpty() ? QString() : u'/' + other);
        }
        // An aggregate must be the only field, because there is no GROUP BY.
        if (aggregate && written.size() > 1) {
            *error = u"An aggregate without GROUP BY stands alone in the field list."_s;
            return std::nullopt;
        }
    }

    QStringList tableNames;
    for (const Table* table : *from) tableNames << table->name();

    QString order = kNone;
    // at counts from 1, so a positive value means " ORDER BY " was found. at+1 starts at ORDER.
    if (const int at = text::positionOf(statement, u" ORDER BY "_s); at > 0) {
        if (isDelete) {
            *error = u"A DELETE has no ORDER BY."_s;
            return std::nullopt;
        }
        // From ORDER on, ASC left out wherever it stands (ascending is the default, and the
        // checker reads a sort key without it as ascending).
        order = text::replaced(text::trimBlanks(text::replaced(
                                   text::fromPosition(statement, at + 1), u" ASC"_s, QString())),
                               u" ,"_s, u","_s);
        static const QRegularExpression kOrder(
            uR"(^ORDER BY (?:tbl\w+\.)?\w+(?: DESC)?(?: ?, ?(?:tbl\w+\.)?\w+(?: DESC)?)*$)"_s);
        if (!kOrder.match(order).hasMatch()) {
            *error = u"The checker judges an ORDER BY of columns only, each ascending or DESC."_s;
            return std::nullopt;
        }
    }
    // Six fields joined by kFieldCut. With the category, points and text in front they make the
    // nine fields recordNameFaults expects.
    return QStringList{isDelete ? u"DELETE"_s : u"SELECT"_s,
                       fields.join(kItem),
                       u"FROM"_s,
                       tableNames.join(kItem),
                       conditions->field,
                       order}
        .join(kFieldCut);
}

// Example: "INSERT INTO A (x,y) VALUES (1,'b')" gives the items "x=1" and "y='b'" joined by kItem.
// Columns and values are paired by position after cutting at commas.
std::optional<QString> insertBody(const QString& executed, QString* error) {
    static const QRegularExpression kInsert(
        uR"(^INSERT INTO (\w+) ?\(([^()]*)\) ?VALUES ?\(([^()]*)\)$)"_s);
    const QRegularExpressionMatch match = kInsert.match(executed);
    if (!match.hasMatch()) {
        *error =
            u"The checker judges an INSERT INTO table (columns) VALUES (values) whose values "
            u"hold no brackets."_s;
        return std::nullopt;
    }
    const Table* table = tableNamed(match.captured(1));
    if (!table) {
        *error = u"The key names %1, which is no table of the database."_s.arg(match.captured(1));
        return std::nullopt;
    }
    const QStringList names = text::cut(match.captured(2), u","_s);
    const QStringList values = text::cut(match.captured(3), u","_s);
    if (names.size() != values.size()) {
        *error =
            u"The key's INSERT has not as many values as columns (a value may not hold a "
            u"comma)."_s;
        return std::nullopt;
    }
    QStringList items;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (columnSlot(*table, names[i]) < 0) {
            *error = u"The key names %1, which is no column of %2."_s.arg(names[i], table->name());
            return std::nullopt;
        }
        // Each value must be one literal as kValue allows: a quoted string, a number or NULL.
        static const QRegularExpression kLiteral(u"^"_s + kValue + u"$"_s);
        if (!kLiteral.match(values[i]).hasMatch()) {
            *error = u"The checker judges an INSERT of values, not of %1."_s.arg(values[i]);
            return std::nullopt;
        }
        items << names[i] + u'=' + values[i];
    }
    return QStringList{u"INSERT"_s, table->name(), items.join(kItem), kNone, kNone, kNone}.join(
        kFieldCut);
}

// The lazy SET part ends at " WHERE ", so the assignments never take in the conditions.
std::optional<QString> updateBody(const QString& executed, QString* error) {
    static const QRegularExpression kUpdate(uR"(^UPDATE (\w+) SET (.*?)(?: WHERE .*)?$)"_s);
    const QRegularExpressionMatch match = kUpdate.match(executed);
    if (!match.hasMatch()) {
        *error = u"The key's UPDATE cannot be read."_s;
        return std::nullopt;
    }
    const Table* table = tableNamed(match.captured(1));
    if (!table) {
        *error = u"The key names %1, which is no table of the database."_s.arg(match.captured(1));
        return std::nullopt;
    }
    // Each assignment must be "column=value" with no blank, and the column must be one of the
    // table's columns.
    static const QRegularExpression kAssignment(uR"(^(\w+)=)"_s + kValue + u"$"_s);
    QStringList items;
    for (const QString& assignment : text::cut(match.captured(2), u","_s)) {
        const QRegularExpressionMatch set = kAssignment.match(assignment);
        if (!set.hasMatch() || columnSlot(*table, set.captured(1)) < 0) {
            *error =
                u"The checker judges an UPDATE that sets columns of its table to values: "
                u"%1 is not one."_s.arg(assignment);
            return std::nullopt;
        }
        items << assignment;
    }
    const std::vector<const Table*> from{table};
    // The WHERE is read from the whole statement and only against this table, with no bare-first
    // form.
    auto conditions = conditionsOf(executed, executed, from, false, error);
    if (!conditions) return std::nullopt;
    return QStringList{u"UPDATE"_s, table->name(),     items.join(kItem),
                       kNone,       conditions->field, kNone}
        .join(kFieldCut);
}

// The separators are refused so the text cannot split the record into more fields. Control
// characters are refused so it stays one line. A character beyond Latin-1 is quoted back, both
// halves of a surrogate pair when it is one.
std::optional<QString> textFault(int category, int points, const QString& text) {
    if (category < 0 || category > 6) return u"The category must be a number from 0 to 6."_s;
    if (points < 1 || points > kMaxQuestionPoints)
        return u"The points must be a whole number from 1 to %1."_s.arg(kMaxQuestionPoints);
    if (text.trimmed().isEmpty()) return u"The question has no text."_s;
    if (text.contains(kFieldCut) || text.contains(kItem) || text.contains(kFieldMark))
        return u"The question's text must not hold \"::\", \"½\" or \"§\"."_s;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) return u"The question's text must be one line."_s;
    if (const int at = text::firstBeyondLatin1(text))
        return u"The question's text holds \"%1\", which an answer file cannot hold; write it "
               "with another character."_s.arg(
                   text.mid(at - 1, text[at - 1].isHighSurrogate() ? 2 : 1));
    return std::nullopt;
}

// An empty record marks a refusal; makeQuestionRecord tests for it.
RecordFromKey refused(const QString& why) {
    return {QString(), why};
}

}  // namespace

// executed is left empty when tidying fails.
OwnNamesStatement inOwnNames(const QString& typed) {
    const NormaliseResult tidy = tidied(typed, ownTidyNames());
    OwnNamesStatement result;
    result.normalised = tidy.text;
    result.error = tidy.error;
    if (!tidy.error.isEmpty()) return result;
    result.executed = routeStatement(tidy.text, ownNames(), ownNames()).executed;
    return result;
}

RecordFromKey recordFromKey(int category, int points, const QString& typedText,
                            const QString& key) {
    // Pasted from a word processor: its quotes and dashes in the forms an answer file can hold.
    const QString questionText = text::plainTypography(typedText);
    // The checks run cheapest first. Nothing is routed or judged until category, points, text and
    // key have passed.
    if (auto fault = textFault(category, points, questionText)) return refused(*fault);
    if (text::trimBlanks(key).isEmpty()) return refused(u"The key is empty."_s);
    const OwnNamesStatement own = inOwnNames(key);
    if (!own.error.isEmpty())
        return refused(u"The key is not accepted as typed: "_s + own.error.simplified());
    // Looked for in the tidied text before routing.
    if (auto word = refusedWord(own.normalised)) return refused(*word);
    const QString executed = stripSemicolon(own.executed);
    if (executed.contains(u';')) return refused(u"The key must be one statement."_s);
    if (executed.contains(kFieldCut) || executed.contains(kItem) || executed.contains(kFieldMark))
        return refused(u"The key holds \"::\", \"½\" or \"§\", which a record cannot hold."_s);

    QString error;
    std::optional<QString> body;
    // The kind is chosen from the start of the executed statement. An empty statement means
    // routing gave nothing.
    if (executed.startsWith(u"SELECT "_s))
        body = selectOrDeleteBody(executed, false, &error);
    else if (executed.startsWith(u"DELETE FROM "_s))
        body = selectOrDeleteBody(executed, true, &error);
    else if (executed.startsWith(u"INSERT INTO "_s))
        body = insertBody(executed, &error);
    else if (executed.startsWith(u"UPDATE "_s))
        body = updateBody(executed, &error);
    else if (executed.isEmpty())
        error = u"The key's SELECT cannot be translated."_s;
    else
        error = u"The key must be a SELECT, INSERT, UPDATE or DELETE."_s;
    if (!body) return refused(error);

    // Four parts joined by kFieldCut: category, points, trimmed text, then the body.
    const QString record = QString::number(category) + kFieldCut + QString::number(points) +
                           kFieldCut + questionText.trimmed() + kFieldCut + *body;

    // The record must accept the key as typed, and also the model answer it renders itself. A
    // record that accepts only the key's exact text is therefore refused.
    const Judged byKey = judgeInOwnNames(key, record);
    if (!byKey.correct)
        return refused(u"The record made from the key does not accept the key itself ("_s +
                       byKey.why + u")."_s);
    const std::optional<QString> model = modelAnswerTemplateOf(record);
    if (!model) return refused(u"The record made from the key gives no model answer."_s);
    const Judged byModel = judgeInOwnNames(renderAnswerTemplate(*model, ownNames()), record);
    if (!byModel.correct)
        return refused(u"The record made from the key does not accept its model answer ("_s +
                       byModel.why + u")."_s);
    return {record, QString()};
}

namespace {

// Runs statement on db; the database's message when it fails. The statement is the tidied one in
// the database's own names: it is what the translation makes of a student's, less the aliases
// (which, with slots 2 and 14 both "Name", would not even be valid for a "*").
std::optional<QString> runFault(WorkingDatabase& db, const QString& statement) {
    // The SELECT is stepped through every row, and lastError is then read, so that an error raised
    // only while rows are fetched is still caught.
    DbError error;
    if (statement.startsWith(u"SELECT"_s)) {
        std::optional<QSqlQuery> query = db.query(statement, &error);
        if (!query) return error.display();
        while (query->next()) {
        }
        if (query->lastError().isValid()) return query->lastError().text();
        return std::nullopt;
    }
    if (!db.execute(statement, &error)) return error.display();
    return std::nullopt;
}

// Each call opens a new copy from the image, so a DELETE or UPDATE does not change the master or
// affect later runs. The time limit is set to 10.
std::optional<QString> runOnCopy(const QByteArray& masterImage, const QString& statement) {
    DbError error;
    auto db = WorkingDatabase::openImage(masterImage, &error);
    if (!db) return u"the master cannot be opened: "_s + error.display();
    db->setTimeLimit(10);
    return runFault(*db, statement);
}

}  // namespace

// The model answer is rendered in own names, tidied and routed, run on a copy, then judged by the
// record. The first failing step gives the message.
std::optional<QString> recordFault(const QString& record, const QByteArray& masterImage) {
    const std::optional<QString> model = modelAnswerTemplateOf(record);
    if (!model) return u"The record gives no model answer."_s;
    const QString typed = renderAnswerTemplate(*model, ownNames());
    const OwnNamesStatement own = inOwnNames(typed);
    if (own.executed.isEmpty())
        return u"The model answer %1 is not accepted as typed: %2"_s.arg(typed,
                                                                         own.error.simplified());
    // It is the tidied statement that runs, not the routed one.
    if (auto fault = runOnCopy(masterImage, own.normalised))
        return u"The model answer %1 does not run: %2"_s.arg(typed, *fault);
    const Judged judged = judgeInOwnNames(typed, record);
    if (!judged.correct)
        return u"The record does not accept its model answer %1 (%2)."_s.arg(typed, judged.why);
    return std::nullopt;
}

RecordFromKey makeQuestionRecord(int category, int points, const QString& text, const QString& key,
                                 const QByteArray& masterImage) {
    // A refusal from recordFromKey is passed on unchanged.
    RecordFromKey made = recordFromKey(category, points, text, key);
    if (made.record.isEmpty()) return made;
    // The key is tidied again here because recordFromKey returns only the record. Then the key
    // runs first and the model answer after it, each on its own copy.
    const OwnNamesStatement own = inOwnNames(key);
    if (auto fault = runOnCopy(masterImage, own.normalised))
        return refused(u"The key does not run: "_s + *fault);
    if (auto fault = recordFault(made.record, masterImage)) return refused(*fault);
    return made;
}

}  // namespace bsql
