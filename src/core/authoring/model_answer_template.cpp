// The model answer of a record: the statement its fields describe, as a template with {n} for
// vocabulary slot n, as the bank's model answers are written.
#include <QRegularExpression>
#include <optional>
#include <vector>

#include "authoring/question_record.h"
#include "authoring/record_parts.h"
#include "common/text_util.h"
#include "schema/statement_routing.h"

namespace bsql {

using namespace Qt::StringLiterals;
using namespace authoring;

namespace {

// ---------------------------------------------------------------------------------------------
// Templates.

// The template of a condition, a field or an ORDER BY term: each column written as {table}.{n}
// or {n}, each literal as it is. Nullopt when a name is no column of the tables.
std::optional<QString> templateOfText(const QString& written,
                                      const std::vector<const Table*>& from) {
    // A token is a quoted literal (a doubled quote stays inside it), a name optionally prefixed
    // "tbl…." with its table, or any single other character; "tblA.Name LIKE 'a''b'" gives
    // "tblA.Name", " ", "LIKE", " ", "'a''b'".
    static const QRegularExpression kToken(uR"('(?:[^']|'')*'|(?:tbl\w+\.)?[A-Za-z_]\w*|.)"_s);
    // Only these exact uppercase spellings pass through unchanged; any other name must resolve to
    // a column.
    static const QStringList kWords = {u"LIKE"_s, u"IS"_s,  u"NOT"_s, u"NULL"_s, u"DESC"_s,
                                       u"SUM"_s,  u"MAX"_s, u"MIN"_s, u"AVG"_s};
    QString out;
    for (const QRegularExpressionMatch& token : kToken.globalMatch(written)) {
        const QString piece = token.captured(0);
        const QChar first = piece.front();
        const bool name = first.isLetter() || first == u'_';
        // Braces mark slots in the template, so a token holding one would be misread later and the
        // whole text is refused.
        if (piece.contains(u'{') || piece.contains(u'}')) return std::nullopt;
        if (!name || kWords.contains(piece)) {
            out += piece;
            continue;
        }
        QString error;
        const auto column = resolve(piece, from, &error);
        if (!column) return std::nullopt;
        // A name that resolves to column slot 5 of table slot 2 becomes "{2}.{5}" when written
        // qualified and "{5}" when not.
        const QString slot = u'{' + QString::number(column->slot) + u'}';
        if (piece.contains(u'.'))
            out += u'{' + QString::number(column->table->slot) + u"}."_s + slot;
        else
            out += slot;
    }
    return out;
}

QString firstAlternative(const QString& item) {
    return text::beforeFirst(item, u"/"_s);
}

std::optional<QString> conditionsTemplate(const QString& field,
                                          const std::vector<const Table*>& from) {
    // kNone means the record has no conditions, so nothing is appended.
    if (field == kNone) return QString();
    const QStringList items = text::cut(field, kItem);
    // The codes the checker knows; with any other it would accept every WHERE.
    static const QRegularExpression kCode(uR"(^([1-4])(a)$|^([23])(b)$)"_s);
    // The first item is the code: "1a" to "4a" join that many conditions with AND, "2b" or "3b"
    // join them with OR; only the "a" branch sets capture 2. For "2b", count is 2, so exactly
    // three items are needed.
    const QRegularExpressionMatch code = kCode.match(items.value(0));
    if (!code.hasMatch()) return std::nullopt;
    const bool joinedByAnd = code.hasCaptured(2);
    const int count = (joinedByAnd ? code.captured(1) : code.captured(3)).toInt();
    if (items.size() - 1 != count) return std::nullopt;
    QStringList parts;
    for (qsizetype i = 1; i < items.size(); ++i) {
        auto part = templateOfText(firstAlternative(items[i]), from);
        if (!part) return std::nullopt;
        parts << *part;
    }
    // The leading space lets the result follow the table list directly, as in " WHERE {3}=1 OR
    // {4}=2".
    return u" WHERE "_s + parts.join(joinedByAnd ? u" AND "_s : u" OR "_s);
}

std::optional<std::vector<const Table*>> recordTables(const QString& field) {
    std::vector<const Table*> from;
    for (const QString& name : text::cut(field, kItem)) {
        // Empty items are skipped; one unknown table name, or no tables at all, fails the whole
        // record.
        if (name.isEmpty()) continue;
        const Table* table = tableNamed(name);
        if (!table) return std::nullopt;
        from.push_back(table);
    }
    if (from.empty()) return std::nullopt;
    return from;
}

// The fields "*" stands for with these tables, as the translation expands it.
QStringList starFields(const QStringList& tableNames) {
    // Runs the translation on a SELECT * over these tables and reads the executed field list back,
    // keeping the first word of each comma-separated field.
    const RoutedStatement routed =
        routeStatement(u"SELECT * FROM "_s + tableNames.join(u','), ownNames(), ownNames());
    const QString afterSelect = text::fromPosition(routed.executed, 8);
    QStringList fields = text::cut(text::cut(afterSelect, u" FROM "_s).value(0), u","_s);
    for (QString& field : fields) field = text::firstWord(field);
    return fields;
}

std::optional<QString> selectTemplate(const QuestionFieldList& fields, bool isDelete) {
    // A SELECT or DELETE record holds its fields in index 4, "FROM" in 5, tables in 6, conditions
    // in 7 and ORDER BY or kNone in 8.
    if (fields[5] != u"FROM"_s) return std::nullopt;
    auto from = recordTables(fields[6]);
    if (!from) return std::nullopt;
    QStringList tableNames;
    QStringList tableSlots;
    for (const Table* table : *from) {
        tableNames << table->name();
        tableSlots << u'{' + QString::number(table->slot) + u'}';
    }
    auto where = conditionsTemplate(fields[7], *from);
    if (!where) return std::nullopt;
    if (isDelete) {
        // A DELETE takes exactly one table and no ORDER BY.
        if (from->size() != 1 || fields[8] != kNone) return std::nullopt;
        return u"DELETE FROM "_s + tableSlots.join(u',') + *where;
    }
    QStringList written;
    for (const QString& item : text::cut(fields[4], kItem)) {
        if (item.isEmpty()) continue;
        // Every field item must begin with the one-character kFieldMark, which mid(1) drops.
        if (!item.startsWith(kFieldMark)) return std::nullopt;
        written << firstAlternative(item.mid(1));
    }
    if (written.isEmpty()) return std::nullopt;
    QString list;
    // Only a list equal to the expansion of "*", field for field and in the same order, is written
    // as "*".
    if (written == starFields(tableNames)) {
        list = u"*"_s;
    } else {
        QStringList parts;
        for (const QString& field : written) {
            auto part = templateOfText(field, *from);
            if (!part) return std::nullopt;
            parts << *part;
        }
        list = parts.join(u',');
    }
    QString order;
    if (fields[8] != kNone) {
        // "ORDER BY " is nine characters, hence mid(9) for its terms.
        if (!fields[8].startsWith(u"ORDER BY "_s)) return std::nullopt;
        auto terms = templateOfText(fields[8].mid(9), *from);
        if (!terms) return std::nullopt;
        order = u" ORDER BY "_s + *terms;
    }
    return u"SELECT "_s + list + u" FROM "_s + tableSlots.join(u',') + *where + order;
}

std::optional<QStringList> assignmentsTemplate(const QString& field, const Table& table) {
    QStringList columns;
    QStringList values;
    for (const QString& item : text::cut(field, kItem)) {
        const QString first = firstAlternative(item);
        const qsizetype equals = first.indexOf(u'=');
        // A missing "=" or an empty column name before it fails; the value after it is copied as
        // written.
        if (equals <= 0) return std::nullopt;
        const int slot = columnSlot(table, first.left(equals));
        const QString value = first.mid(equals + 1);
        if (slot < 0 || value.contains(u'{') || value.contains(u'}')) return std::nullopt;
        columns << u'{' + QString::number(slot) + u'}';
        values << value;
    }
    return QStringList{columns.join(u','), values.join(u',')};
}

std::optional<QString> modelAnswerOfFields(const QuestionFieldList& fields) {
    const QString& kind = fields[3];
    if (kind == u"SELECT"_s || kind == u"DELETE"_s)
        return selectTemplate(fields, kind == u"DELETE"_s);
    // For INSERT and UPDATE, index 4 names the single table.
    const Table* table = tableNamed(fields[4]);
    if (!table) return std::nullopt;
    const QString tableSlot = u'{' + QString::number(table->slot) + u'}';
    if (kind == u"INSERT"_s) {
        auto lists = assignmentsTemplate(fields[5], *table);
        if (!lists) return std::nullopt;
        // Column slots 1 and 3 of table slot 2 with values 'a' and 5 give "INSERT INTO {2}
        // ({1},{3}) VALUES ('a',5)".
        return u"INSERT INTO "_s + tableSlot + u" ("_s + (*lists)[0] + u") VALUES ("_s +
               (*lists)[1] + u')';
    }
    if (kind == u"UPDATE"_s) {
        const QStringList columnsAndValues = text::cut(fields[5], kItem);
        QStringList sets;
        for (const QString& item : columnsAndValues) {
            // Each item is already cut by kItem, so every call returns one column and one value,
            // joined here as "{c}=value".
            auto one = assignmentsTemplate(item, *table);
            if (!one) return std::nullopt;
            sets << (*one)[0] + u'=' + (*one)[1];
        }
        // The conditions of an UPDATE may name only the columns of its one table.
        auto where = conditionsTemplate(fields[7], {table});
        if (!where) return std::nullopt;
        return u"UPDATE "_s + tableSlot + u" SET "_s + sets.join(u',') + *where;
    }
    // A kind other than SELECT, DELETE, INSERT or UPDATE has no model answer.
    return std::nullopt;
}

}  // namespace

std::optional<QString> modelAnswerTemplateOf(const QString& record) {
    const QStringList parts = text::cut(record, kFieldCut);
    // The templates read fields up to index 8, so a record with fewer than nine parts is refused.
    if (parts.size() < 9) return std::nullopt;
    return modelAnswerOfFields(fieldsOf(record));
}

}  // namespace bsql
