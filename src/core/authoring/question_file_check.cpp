/*
 * Decides whether a school's question file can be used. recordNameFaults takes one record's nine
 * fields and checks four things: the fields its kind does not read, its tables, its conditions
 * header and its ORDER BY, and each table and column name its fields use against the schema.
 * checkQuestionFile starts from the file's own format faults and adds each record's name faults.
 * Only a record without name faults goes on to recordFault, which runs and judges its model
 * answer; the result is sorted by line. schoolQuestionsFromSettings reads the path and count from
 * the machine settings file, reads and checks that file, and returns either its records or a
 * problem naming the first fault.
 */
#include "authoring/question_file_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "authoring/question_record.h"
#include "common/settings_keys.h"
#include "common/text_util.h"
#include "common/trusted_file.h"
#include "questions/question_bank.h"
#include "schema/database_schema.h"
#include "teacherlogin/teacher_login.h"

namespace bsql {

namespace {

// Puts every message of this part under the one translation context "bsql::QuestionFile".
QString tr(const char* text) {
    return QCoreApplication::translate("bsql::QuestionFile", text);
}

// The separator between items inside one field, as recordTables and checkConditionHeader cut a
// field.
const QString kItemSeparator = QStringLiteral("\u00bd");
// What a field holds when it is empty or not used; a conditions field equal to it has no header to
// check.
const QString kNone = QStringLiteral("-");

using schema::Table;

// A name a field uses: a column, a table's column (table.column) or a whole table (table.*).
struct NameUse {
    // Empty for a bare column; set for both table.column and table.*.
    QString table;
    QString column;  // empty for table.*
};

// Characters that may continue a name. Only a letter, "_" or "[" may start one (startsWord), so a
// digit never starts a name.
bool isNameChar(QChar c) {
    return c.isLetter() || c.isDigit() || c == u'_';
}

// Words of SQL that are skipped rather than taken as column names. The match ignores case, so
// "and" is skipped like "AND". The list applies only to an unbracketed, unqualified word (see the
// test before names.push_back).
bool isKeyword(const QString& word) {
    static const QStringList kWords = {
        QStringLiteral("AND"),      QStringLiteral("OR"),      QStringLiteral("NOT"),
        QStringLiteral("LIKE"),     QStringLiteral("IS"),      QStringLiteral("NULL"),
        QStringLiteral("IN"),       QStringLiteral("BETWEEN"), QStringLiteral("ASC"),
        QStringLiteral("DESC"),     QStringLiteral("ORDER"),   QStringLiteral("BY"),
        QStringLiteral("DISTINCT"), QStringLiteral("AS"),      QStringLiteral("ESCAPE"),
        QStringLiteral("TRUE"),     QStringLiteral("FALSE"),   QStringLiteral("GLOB"),
        QStringLiteral("EXISTS"),   QStringLiteral("ALL"),     QStringLiteral("COLLATE"),
        QStringLiteral("NOCASE"),   QStringLiteral("CASE"),    QStringLiteral("WHEN"),
        QStringLiteral("THEN"),     QStringLiteral("ELSE"),    QStringLiteral("END"),
    };
    return kWords.contains(word, Qt::CaseInsensitive);
}

// The names a field uses, in the order written. Quoted text is a value; a number (and the
// conditions' header, "2a") is no name; a word followed by a bracket is a function.
std::vector<NameUse> namesIn(const QString& field) {
    // Example: for "tblPerson.Name LIKE 'A%' AND Age>30" the result is {tblPerson, Name} and {"",
    // Age}. LIKE and AND are keywords, 'A%' is a quoted value and 30 is a number.
    std::vector<NameUse> names;
    const qsizetype size = field.size();
    qsizetype i = 0;
    // A bracketed word is read up to "]" with the brackets dropped, and an unclosed "[" takes the
    // rest of the field. Otherwise the word is the run of name characters from i. In both cases i
    // is left just after the word.
    auto readWord = [&]() {
        QString word;
        if (i < size && field[i] == u'[') {
            const qsizetype close = field.indexOf(u']', i + 1);
            const qsizetype end = close < 0 ? size : close;
            word = field.mid(i + 1, end - i - 1);
            i = close < 0 ? size : close + 1;
            return word;
        }
        const qsizetype start = i;
        while (i < size && isNameChar(field[i])) ++i;
        return field.mid(start, i - start);
    };
    // Digits are left out here, so a number or a header such as "2a" is never read as the start of
    // a name.
    auto startsWord = [&](qsizetype at) {
        return at < size && (field[at] == u'[' || field[at].isLetter() || field[at] == u'_');
    };
    while (i < size) {
        const QChar c = field[i];
        // A quoted run is skipped as a value. A doubled quote inside it, as in 'O''Hara', does not
        // end it.
        if (c == u'\'' || c == u'"') {
            // Up to the closing quote; a doubled quote stands for one inside the value.
            ++i;
            while (i < size) {
                if (field[i] == c) {
                    if (i + 1 < size && field[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote. If the quote is never closed, i ends beyond size and
            // the outer loop stops.
            ++i;
            continue;
        }
        // The whole run of letters, digits, "_" and "." after a digit is consumed, so "3.5" or
        // "2a" is skipped in one piece and its letters are not taken as a name.
        if (c.isDigit()) {
            while (i < size && (isNameChar(field[i]) || field[i] == u'.')) ++i;
            continue;
        }
        // Operators, commas, blanks and brackets are stepped over one character at a time.
        if (!startsWord(i)) {
            ++i;
            continue;
        }
        // A bracketed word counts as a name even when it spells a keyword, for example [Order].
        const bool bracketed = c == u'[';
        const QString first = readWord();
        NameUse use{{}, first};
        // "table.*" gives a table use with an empty column, so checkNames tests only the table.
        if (i + 1 < size && field[i] == u'.' && field[i + 1] == u'*') {
            use = {first, {}};
            i += 2;
        } else if (i < size && field[i] == u'.' && startsWord(i + 1)) {
            ++i;
            use = {first, readWord()};
        }
        // Blanks are allowed between a name and its bracket, so in "SUM (Salary)" SUM is taken as
        // a function and Salary is still read afterwards.
        qsizetype next = i;
        while (next < size && field[next] == u' ') ++next;
        // Only an unqualified word can be a function, so "t.c (" keeps t.c as a name.
        const bool function = use.table.isEmpty() && next < size && field[next] == u'(';
        if (function || (!bracketed && use.table.isEmpty() && isKeyword(use.column))) continue;
        names.push_back(use);
    }
    return names;
}

// Shows a name in double quotes with its control characters made visible, so a fault message shows
// exactly what was written.
QString quoted(const QString& name) {
    return u'"' + text::visibleControls(name) + u'"';
}

// The faults of the names in fields against the record's tables.
void checkNames(const QStringList& fields, const std::vector<const Table*>& tables,
                QStringList& faults) {
    // Tells whether a schema table is one of the record's own tables, compared by pointer.
    auto inRecord = [&](const Table* table) {
        return std::find(tables.begin(), tables.end(), table) != tables.end();
    };
    for (const QString& field : fields) {
        for (const NameUse& use : namesIn(field)) {
            // A qualified name is tested in this order: the table exists, the table is among the
            // record's tables, and the column exists in that table. Only the first failing test is
            // reported, and table.* skips the column test.
            if (!use.table.isEmpty()) {
                const Table* table = schema::tableNamed(use.table);
                if (!table)
                    faults << tr("there is no table %1 in the database").arg(quoted(use.table));
                else if (!inRecord(table))
                    faults << tr("the table %1 is not among the question's tables")
                                  .arg(quoted(use.table));
                else if (!use.column.isEmpty() && !table->hasColumn(use.column))
                    faults << tr("the table %1 has no column %2")
                                  .arg(quoted(table->name()), quoted(use.column));
                // A qualified use ends here, so it is not checked again as a bare column.
                continue;
            }
            // A bare column is accepted when any of the record's tables has it. It is never tied
            // to one table, so a column shared by two tables passes.
            if (std::any_of(tables.begin(), tables.end(),
                            [&](const Table* t) { return t->hasColumn(use.column); }))
                continue;
            // Decides which message is given. A column that only some other table of the database
            // has is reported as missing from the question's tables; a column that no table has is
            // reported as unknown.
            const bool elsewhere =
                std::any_of(schema::tables().begin(), schema::tables().end(),
                            [&](const Table& t) { return t.hasColumn(use.column); });
            faults << (elsewhere ? tr("no table of the question has a column %1")
                                 : tr("there is no column %1 in the database"))
                          .arg(quoted(use.column));
        }
    }
}

// The record's tables, each name that is no table a fault.
std::vector<const Table*> recordTables(const QString& field, QStringList& faults) {
    // Example: "A½ ½B" yields A and B, and the blank middle piece is skipped. An unknown name is
    // reported and left out.
    std::vector<const Table*> tables;
    for (const QString& piece : text::cut(field, kItemSeparator)) {
        const QString name = text::trimBlanks(piece);
        if (name.isEmpty()) continue;
        if (const Table* table = schema::tableNamed(name))
            tables.push_back(table);
        else
            faults << tr("there is no table %1 in the database").arg(quoted(name));
    }
    // "names no table" is added only when no other fault was found, so a field holding only
    // unknown names is not reported twice.
    if (tables.empty() && faults.isEmpty()) faults << tr("the question names no table");
    return tables;
}

// The conditions field: "-" or a header of how many conditions and a (AND) or b (OR), then the
// conditions, as the checker reads them.
void checkConditionHeader(const QString& conditions, QStringList& faults) {
    // No conditions, so there is nothing to check.
    if (conditions == kNone) return;
    // Up to four conditions joined by AND, two or three joined by OR. These are the limits
    // conditionsOf keeps when it builds a record, and conditionsOf writes a single condition as
    // "1a".
    static const QStringList kHeaders = {QStringLiteral("1a"), QStringLiteral("2a"),
                                         QStringLiteral("3a"), QStringLiteral("4a"),
                                         QStringLiteral("2b"), QStringLiteral("3b")};
    const QStringList items = text::cut(conditions, kItemSeparator);
    if (!kHeaders.contains(items.first())) {
        faults << tr(
            "the conditions must be - or begin with 1a, 2a, 3a, 4a, 2b or 3b (how many, "
            "then a for AND or b for OR)");
        return;
    }
    // The count is the header's first character. "2b½x½y" has two items after the header and
    // passes; "3a½x" is reported as "begin with 3a but 1 follow".
    const int count = items.first().left(1).toInt();
    if (items.size() - 1 != count)
        faults << tr("the conditions begin with %1 but %2 follow")
                      .arg(items.first())
                      .arg(items.size() - 1);
}

// The blank after BY is part of the test, so "ORDER BYx" is refused.
void checkOrder(const QString& order, QStringList& faults) {
    if (order != kNone && !order.startsWith(QStringLiteral("ORDER BY ")))
        faults << tr("the order must be - or begin with ORDER BY");
}

// A field the record's kind does not read must hold what the bank writes there ("FROM" or "-"):
// text in it would travel with the question unseen by the checker and unchecked here.
void checkUnusedFields(const QStringList& fields, QStringList& faults) {
    // Fields are counted from 0 here and from 1 in the messages. As recordFromKey builds them:
    // category, points, text, then the kind and the kind's five fields. For a SELECT those are
    // fields, "FROM", tables, conditions and order; for an INSERT they are table, items and three
    // "-"; for an UPDATE they are table, items, "-", conditions and "-". A kind not named here
    // leaves unused empty, and nothing is checked.
    const QString& kind = fields[3];
    std::vector<std::pair<int, QString>> unused;  // field number from 1, the text it must hold
    if (kind == QLatin1String("SELECT") || kind == QLatin1String("DELETE"))
        unused = {{6, QStringLiteral("FROM")}};
    else if (kind == QLatin1String("INSERT"))
        unused = {{7, kNone}, {8, kNone}, {9, kNone}};
    else if (kind == QLatin1String("UPDATE"))
        unused = {{7, kNone}, {9, kNone}};
    for (const auto& [number, expected] : unused) {
        const QString& field = fields[number - 1];
        // The FROM field may also be "-". A wrong value longer than 40 characters is shown as its
        // first 40 characters followed by "...".
        if (field != expected && !(expected == QLatin1String("FROM") && field == kNone))
            faults << tr("the %1th field is not read for %2 questions and must be %3, not %4")
                          .arg(number)
                          .arg(kind, quoted(expected),
                               quoted(field.size() > 40 ? field.left(40) + QStringLiteral("...")
                                                        : field));
    }
}

}  // namespace

// Checks one record's names and layout against the schema without opening any database.
QStringList recordNameFaults(const QString& record) {
    QStringList faults;
    const QStringList fields = recordFields(record);
    // A record that is not exactly nine fields gets no faults from this function.
    if (fields.size() != 9) return faults;
    const QString& kind = fields[3];
    checkUnusedFields(fields, faults);
    if (kind == QLatin1String("SELECT") || kind == QLatin1String("DELETE")) {
        // For SELECT and DELETE the tables are field 7 and the condition header is field 8. Names
        // are looked for in the field list, the conditions and the sort keys.
        const auto tables = recordTables(fields[6], faults);
        checkConditionHeader(fields[7], faults);
        checkOrder(fields[8], faults);
        // The names of an order field that is no ORDER BY are not looked at.
        const QString order =
            fields[8].startsWith(QStringLiteral("ORDER BY ")) ? fields[8].mid(9) : QString();
        // Names are checked only when at least one table was found. With no tables, every column
        // would be reported.
        if (!tables.empty()) checkNames({fields[4], fields[7], order}, tables, faults);
    } else if (kind == QLatin1String("INSERT") || kind == QLatin1String("UPDATE")) {
        // For INSERT and UPDATE the table is field 5 and the "column=value" items are field 6.
        const auto tables = recordTables(fields[4], faults);
        if (tables.size() > 1) faults << tr("an %1 names one table").arg(kind);
        // An INSERT has no conditions. Passing "-" makes the header check pass, and namesIn finds
        // no names in it.
        const QString conditions = kind == QLatin1String("UPDATE") ? fields[7] : kNone;
        checkConditionHeader(conditions, faults);
        if (!tables.empty()) checkNames({fields[5], conditions}, tables, faults);
    }
    // A name that is used twice, or that fails in two fields, gives one message.
    faults.removeDuplicates();
    return faults;
}

std::vector<QuestionFileFault> checkQuestionFile(const QuestionFile& file,
                                                 const QByteArray& masterImage) {
    // The result starts with the file's own format faults.
    std::vector<QuestionFileFault> faults = file.faults;
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        // A record without a matching line number gets 0, which faultText shows without a "line"
        // prefix.
        const int line = i < qsizetype(file.lines.size()) ? file.lines[std::size_t(i)] : 0;
        const QStringList nameFaults = recordNameFaults(file.records[i]);
        for (const QString& reason : nameFaults) faults.push_back({line, reason});
        // A record whose names are wrong cannot give an answer worth running.
        if (!nameFaults.isEmpty()) continue;
        // Runs and judges the record's model answer on a copy of the master, one copy per record.
        if (const auto fault = recordFault(file.records[i], masterImage))
            faults.push_back({line, *fault});
    }
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const QuestionFileFault& a, const QuestionFileFault& b) { return a.line < b.line; });
    return faults;
}

QString faultText(const QuestionFileFault& fault) {
    // A line of 0 or less marks a fault of the file as a whole, shown as the reason alone.
    if (fault.line <= 0) return fault.reason;
    return tr("line %1: %2").arg(fault.line).arg(fault.reason);
}

namespace {

// The message shows the path with native separators through text::isolatedName, and the number of
// the program's own questions, kBankRecordCount.
QString unusedText(const QString& path, const QString& why) {
    return QCoreApplication::translate("bsql::SchoolQuestions",
                                       "The school's questions in %1 could not be used (%2). The "
                                       "program goes on with its own %3 questions.")
        .arg(text::isolatedName(QDir::toNativeSeparators(path)), why)
        .arg(kBankRecordCount);
}

// The machine's settings file the school's questions are read from: the first that exists, as
// for the teacher's login; one that others may have written, or that is no file, is passed over.
std::optional<QString> machineSettingsFile() {
    // The files are tried in the order machineLoginFiles gives. A path that exists but is not a
    // regular file, or that trust::whyUntrusted rejects for root ownership, is passed over in
    // favour of the next one.
    for (const QString& path : machineLoginFiles()) {
        const QFileInfo file(path);
        if (!file.exists()) continue;
        if (!file.isFile() || trust::whyUntrusted(path, trust::Owners::Root)) continue;
        return path;
    }
    return std::nullopt;
}

}  // namespace

// Gives an empty path both when no settings file qualifies and when the key is not set.
QString schoolQuestionsPath() {
    const auto settingsFile = machineSettingsFile();
    if (!settingsFile) return {};
    const QSettings machine(*settingsFile, QSettings::IniFormat);
    return machine.value(settings::kSchoolQuestionsFileKey).toString();
}

SchoolQuestions schoolQuestionsFromSettings(const QByteArray& masterImage) {
    SchoolQuestions school;
    const auto settingsFile = machineSettingsFile();
    if (!settingsFile) return school;
    const QSettings machine(*settingsFile, QSettings::IniFormat);
    school.path = machine.value(settings::kSchoolQuestionsFileKey).toString();
    // No path is set: the result has no records and no problem.
    if (school.path.isEmpty()) return school;
    bool ok = false;
    // A missing or non-numeric count falls back to the default.
    int inTest = machine.value(settings::kSchoolQuestionsInTestKey).toInt(&ok);
    if (!ok) inTest = settings::kSchoolQuestionsInTestDefault;

    if (!QFileInfo::exists(school.path)) {
        school.problem = unusedText(
            school.path,
            QCoreApplication::translate("bsql::SchoolQuestions", "the file does not exist"));
        return school;
    }
    QString error;
    const auto file = readQuestionFile(school.path, &error);
    if (!file) {
        school.problem = unusedText(school.path, error);
        return school;
    }
    const std::vector<QuestionFileFault> faults = checkQuestionFile(*file, masterImage);
    if (!faults.empty()) {
        // Only the first fault in line order is shown. A single fault makes the whole file
        // unusable.
        school.problem = unusedText(school.path, faultText(faults.front()));
        return school;
    }
    school.records = file->records;
    // Example: with 4 records and a setting of 7, the count is held to 4, provided the maximum is
    // at least 4. A negative setting becomes 0.
    school.inTest = std::clamp(
        inTest, 0,
        std::min(settings::kSchoolQuestionsInTestMax, static_cast<int>(school.records.size())));
    return school;
}

}  // namespace bsql
