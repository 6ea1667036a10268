#include "schema/translation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/text_util.h"
#include "schema/database_schema.h"

namespace bsql {

namespace {

// The words after FROM are kept in list positions 2..100 while a "*" is expanded; a longer
// text makes the translation fail rather than overflow the list.
constexpr int kMaxWordsAfterFrom = 99;

// A statement takes dozens of short searches: finding the first character with Qt's vectorised
// scan and comparing the rest in place roughly halves the translation time of a "*".
qsizetype findIn(QStringView text, QStringView what, qsizetype from = 0) {
    const qsizetype last = text.size() - what.size();
    if (what.isEmpty()) return from <= text.size() ? from : -1;
    const QChar first = what.front();
    const QStringView rest = what.mid(1);
    while (from <= last) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at > last) return -1;
        if (text.mid(at + 1, rest.size()) == rest) return at;
        from = at + 1;
    }
    return -1;
}

bool containsIn(QStringView text, QStringView what) {
    return findIn(text, what) >= 0;
}

// The fields of a select list: cut at the commas that stand outside brackets and quotes, so that
// a call such as ROUND(AVG(Income),2) or a literal 'a,b' stays one field.
std::vector<QStringView> topLevelFields(QStringView list) {
    std::vector<QStringView> fields;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            fields.push_back(list.mid(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(list.mid(start));
    return fields;
}

QString bracketed(const QString& name) {
    return QStringLiteral("[") + name + QStringLiteral("]");
}

// A drawn name with a blank is written in brackets, which the schema name never needs: an
// occurrence enclosed in brackets is replaced together with them. One left-to-right pass from
// the first occurrence at, so a replacement that repeats the drawn name as its alias is not
// replaced again.
void replaceDrawnNameFrom(QString& text, const QString& drawn, const QString& with, qsizetype at) {
    const QStringView source(text);
    QString result;
    result.reserve(text.size() + 2 * with.size());
    qsizetype copied = 0;
    while (at >= 0) {
        qsizetype start = at;
        qsizetype end = at + drawn.size();
        if (at > copied && source[at - 1] == QLatin1Char('[') && end < source.size() &&
            source[end] == QLatin1Char(']')) {
            --start;
            ++end;
        }
        result += source.mid(copied, start - copied);
        result += with;
        copied = end;
        at = findIn(source, drawn, end);
    }
    result += source.mid(copied);
    text = std::move(result);
}

void replaceDrawnName(QString& text, const QString& drawn, const QString& with) {
    if (drawn.isEmpty()) return;
    const qsizetype at = findIn(text, drawn);
    if (at >= 0) replaceDrawnNameFrom(text, drawn, with, at);
}

void replaceAllDrawnNames(QString& text, const NameList& displayNames,
                          const NameList& schemaNames) {
    for (int slot = 0; slot < kVocabularySlots; ++slot)
        replaceDrawnName(text, displayNames[slot], schemaNames[slot]);
}

// The heading of a field without alias: the field as typed, its brackets dropped so that the
// bracketed alias stays valid, and a blank for each dot.
QString headingOf(const QString& field) {
    QString heading = field;
    heading.remove(QLatin1Char('['));
    heading.remove(QLatin1Char(']'));
    heading.replace(QLatin1Char('.'), QLatin1Char(' '));
    return QStringLiteral(" AS ") + bracketed(heading);
}

std::optional<QString> translateFieldByField(const QString& fields, const NameList& displayNames,
                                             const NameList& schemaNames) {
    QString result;
    QString separator;
    const QString list = text::trimBlanks(fields);
    for (const QStringView view : topLevelFields(list)) {
        const QString field = view.toString();
        QString expression = field;
        QString alias;
        if (field.contains(QLatin1String("AS"))) {
            const QStringList pieces = text::cut(field, QStringLiteral(" AS "));
            if (pieces.size() < 2) return std::nullopt;
            expression = pieces[0];
            alias = QStringLiteral(" AS ") + pieces[1];
        } else if (text::positionOf(field, QStringLiteral("("), 2) == 0) {
            alias = headingOf(field);
        }
        replaceAllDrawnNames(expression, displayNames, schemaNames);
        result += separator + expression + alias;
        separator = QStringLiteral(",");
    }
    return result;
}

// The second blank-separated piece of the text after FROM: its first word, the table list.
QString firstTableWord(const QString& afterFrom) {
    const qsizetype first = afterFrom.indexOf(QLatin1Char(' '));
    if (first < 0) return {};
    const qsizetype second = afterFrom.indexOf(QLatin1Char(' '), first + 1);
    return afterFrom.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

// The columns of the tables named in tables, in their stored order, each with its table marker;
// a key column listed by an earlier table is left out. Empty when no table is known.
QString starColumns(const QString& tables, const NameList& displayNames) {
    // Each table's columns in their stored order, marked $1 to $4 by table; a key column an
    // earlier table has already given (tblSalary.CId after tblCompany) is given once.
    QString columns;
    for (std::size_t t = 0; t < schema::tables().size(); ++t) {
        const schema::Table& table = schema::tables()[t];
        if (!containsIn(tables, table.name())) continue;
        const QString marker = QStringLiteral("$%1").arg(t + 1);
        for (const schema::Column& column : table.columns) {
            const bool earlier =
                std::any_of(schema::tables().begin(), schema::tables().begin() + std::ptrdiff_t(t),
                            [&](const schema::Table& other) {
                                return std::any_of(
                                    other.columns.begin(), other.columns.end(),
                                    [&](const schema::Column& c) { return c.slot == column.slot; });
                            });
            if (earlier && containsIn(columns, displayNames[column.slot])) continue;
            columns += QLatin1Char(',') + marker + displayNames[column.slot];
        }
    }
    return columns.mid(1);
}

// A "*" alone in brackets is a function's whole argument, as in COUNT(*), and no column list.
bool isStarArgument(QStringView text, qsizetype star) {
    return star > 0 && star + 1 < text.size() && text[star - 1] == QLatin1Char('(') &&
           text[star + 1] == QLatin1Char(')');
}

bool hasColumnStar(QStringView fields) {
    for (qsizetype at = fields.indexOf(QLatin1Char('*')); at >= 0;
         at = fields.indexOf(QLatin1Char('*'), at + 1))
        if (!isStarArgument(fields, at)) return true;
    return false;
}

// The drawn table whose name, with a dot, stands right before position at of fields; its
// vocabulary slot, or -1.
int tableBeforeDot(const QString& fields, qsizetype at, const NameList& displayNames) {
    if (at < 1 || fields[at - 1] != QLatin1Char('.')) return -1;
    for (int slot : {0, 3, 6, 12}) {
        const QString& table = displayNames[slot];
        const qsizetype start = at - 1 - table.size();
        if (table.isEmpty() || start < 0 || QStringView(fields).mid(start, table.size()) != table)
            continue;
        if (start == 0 || fields[start - 1] == QLatin1Char(',') ||
            fields[start - 1] == QLatin1Char(' '))
            return slot;
    }
    return -1;
}

// A "*" stands for the columns of every table read; "tblFirm.*" for those of that table alone.
QString replaceColumnStars(const QString& fields, const QString& columns,
                           const NameList& displayNames, const NameList& schemaNames) {
    QString result;
    result.reserve(fields.size() + columns.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i] != QLatin1Char('*') || isStarArgument(fields, i)) {
            result += fields[i];
            continue;
        }
        const int table = tableBeforeDot(fields, i, displayNames);
        const QString own = table < 0 ? QString() : starColumns(schemaNames[table], displayNames);
        if (own.isEmpty()) {
            result += columns;
        } else {
            result.chop(displayNames[table].size() + 1);
            result += own;
        }
    }
    return result;
}

std::optional<QString> expandStar(QString fields, bool viewBody, const QString& afterFrom,
                                  const NameList& displayNames, const NameList& schemaNames) {
    if (afterFrom.count(QLatin1Char(' ')) + 1 > kMaxWordsAfterFrom) return std::nullopt;

    QString columns = starColumns(firstTableWord(afterFrom), displayNames);
    if (columns.isEmpty()) columns = QStringLiteral("*");
    fields = replaceColumnStars(fields, columns, displayNames, schemaNames);

    for (int slot = 0; slot < kVocabularySlots; ++slot) {
        const QString& drawn = displayNames[slot];
        if (drawn.isEmpty()) continue;
        const qsizetype at = findIn(fields, drawn);
        if (at < 0) continue;
        QString with = schemaNames[slot];
        // A table's name among the fields only qualifies a column, which gets the alias.
        const bool table = slot == 0 || slot == 3 || slot == 6 || slot == 12;
        if (!viewBody && !table) {
            with += QStringLiteral(" AS ");
            with += drawn.contains(QLatin1Char(' ')) ? bracketed(drawn) : drawn;
        }
        replaceDrawnNameFrom(fields, drawn, with, at);
    }
    return fields;
}

// Two passes that each replace every double blank by one leave ceil(ceil(n / 2) / 2) blanks of a
// run of n; the table markers are resolved in the same scan, as neither step can make or break
// the other's matches.
QString collapseBlanksAndResolveMarkers(QStringView text) {
    static const QString kTables[] = {QStringLiteral("tblCompany."), QStringLiteral("tblSalary."),
                                      QStringLiteral("tblPerson."), QStringLiteral("tblTaxArea.")};
    QString result;
    result.reserve(text.size() + 64);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            qsizetype run = 0;
            while (i < size && text[i] == QLatin1Char(' ')) ++run, ++i;
            const qsizetype kept = ((run + 1) / 2 + 1) / 2;
            for (qsizetype k = 0; k < kept; ++k) result += QLatin1Char(' ');
        } else if (c == QLatin1Char('$') && i + 1 < size && text[i + 1] >= QLatin1Char('1') &&
                   text[i + 1] <= QLatin1Char('4')) {
            result += kTables[text[i + 1].unicode() - u'1'];
            i += 2;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

std::optional<QString> translate(const QString& statement, bool viewBody,
                                 const NameList& displayNames, const NameList& schemaNames) {
    const int from = text::positionOf(statement, QStringLiteral("FROM"));
    // Only a DISTINCT that heads the list: one inside COUNT(DISTINCT ...) or a literal is part
    // of the fields.
    const bool distinct = statement.startsWith(QLatin1String("SELECT DISTINCT "));
    const QString head = distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    const int fieldsStart = head.size() + 1;
    const int fieldsLength = from - fieldsStart - 1;
    if (fieldsLength < 0) return std::nullopt;
    // A FROM that ends the text leaves no table to read.
    if (from + 4 > statement.size()) return std::nullopt;

    QString fields = text::substringAt(statement, fieldsStart, fieldsLength);
    QString afterFrom = text::fromPosition(statement, from + 4);
    replaceAllDrawnNames(afterFrom, displayNames, schemaNames);

    const std::optional<QString> translated =
        hasColumnStar(fields)
            ? expandStar(std::move(fields), viewBody, afterFrom, displayNames, schemaNames)
            : translateFieldByField(fields, displayNames, schemaNames);
    if (!translated) return std::nullopt;

    const QString assembled = collapseBlanksAndResolveMarkers(
        QString(head + *translated + QStringLiteral(" FROM ") + afterFrom));

    const qsizetype newFrom = findIn(assembled, u"FROM");
    if (newFrom < 0) return std::nullopt;
    QStringView selectList = QStringView(assembled).left(newFrom);
    selectList = selectList.size() > head.size() ? selectList.mid(head.size()) : QStringView();
    while (!selectList.isEmpty() && selectList.front() == QLatin1Char(' '))
        selectList = selectList.mid(1);
    while (!selectList.isEmpty() && selectList.back() == QLatin1Char(' ')) selectList.chop(1);

    // A computed column without an alias is headed by its position, Field0 for the first. The
    // call goes to the database whole, as written.
    QString result = head;
    result.reserve(assembled.size() + 16);
    int counter = 0;
    for (const QStringView field : topLevelFields(selectList)) {
        if (counter > 0) result += QLatin1Char(',');
        result += field;
        if (containsIn(field, u"(") && !containsIn(field, u" AS "))
            result += QStringLiteral(" AS Field") + QString::number(counter);
        ++counter;
    }
    result += QStringLiteral(" FROM");
    result += QStringView(assembled).mid(newFrom + 4);
    return result;
}

}  // namespace

void translateStatement(QString& statement, bool viewBody, const NameList& displayNames,
                        const NameList& schemaNames) {
    statement = translate(statement, viewBody, displayNames, schemaNames).value_or(QString());
}

QString replaceDrawnNames(const QString& statement, const NameList& displayNames,
                          const NameList& schemaNames) {
    QString result = statement;
    replaceAllDrawnNames(result, displayNames, schemaNames);
    return result;
}

}  // namespace bsql
