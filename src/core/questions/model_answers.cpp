#include "questions/model_answers.h"

using namespace Qt::StringLiterals;

namespace bsql {

// Written the way the normaliser leaves a statement, so that the translated text meets each key
// clause as the checker cuts it: conditions spelled as a complete tail of the key's item, join
// conditions in the key's own order, ORDER BY exactly as the key has it.
const std::array<QString, kBankRecordCount>& modelAnswerTemplates() {
    static const std::array<QString, kBankRecordCount> kAnswers = {
        // All information; the program expands "*" into the table's qualified columns.
        u"SELECT * FROM {0}"_s,
        u"SELECT * FROM {3}"_s,
        u"SELECT * FROM {6}"_s,
        u"SELECT * FROM {12}"_s,
        u"SELECT {2} FROM {0}"_s,
        u"SELECT {4} FROM {3}"_s,
        u"SELECT {9} FROM {6}"_s,
        u"SELECT {14} FROM {12}"_s,
        // Sorting.
        u"SELECT * FROM {0} ORDER BY {2}"_s,
        u"SELECT * FROM {3} ORDER BY {5}"_s,
        u"SELECT * FROM {6} ORDER BY {9},{8}"_s,
        u"SELECT * FROM {6} ORDER BY {8},{9}"_s,
        u"SELECT * FROM {12} ORDER BY {15},{14}"_s,
        u"SELECT * FROM {12} ORDER BY {14}"_s,
        u"SELECT * FROM {0} ORDER BY {2} DESC"_s,
        u"SELECT * FROM {3} ORDER BY {7},{5},{1}"_s,
        // Simple conditions; these keys accept only the unqualified column.
        u"SELECT * FROM {6} WHERE {8}='Anna'"_s,
        u"SELECT * FROM {12} WHERE {14}='London'"_s,
        u"SELECT * FROM {12} WHERE {15}=32"_s,
        u"SELECT * FROM {3} WHERE {5}=2000 AND {1}=2"_s,
        u"SELECT * FROM {3} WHERE {7}=3"_s,
        u"SELECT * FROM {6} WHERE {10}=3"_s,
        u"SELECT * FROM {6} WHERE {11} IS NULL"_s,
        u"SELECT * FROM {0} WHERE {2} LIKE 'A%'"_s,
        u"SELECT * FROM {0} WHERE {2} LIKE '%r'"_s,
        u"SELECT * FROM {6} WHERE {9} LIKE '%art'"_s,
        u"SELECT * FROM {3} WHERE {4}<7000"_s,
        u"SELECT * FROM {3} WHERE {4}>=7000"_s,
        // Aggregates: the key holds the function with the bare column.
        u"SELECT SUM({4}) FROM {3}"_s,
        u"SELECT MAX({4}) FROM {3}"_s,
        u"SELECT MIN({4}) FROM {3}"_s,
        u"SELECT AVG({4}) FROM {3}"_s,
        // Joins and combined conditions, qualified as the keys write them.
        u"SELECT {0}.{2},{3}.{5},{3}.{4} FROM {0},{3} WHERE {0}.{1}={3}.{1}"_s,
        u"SELECT {6}.{7},{6}.{9},{3}.{4},{3}.{5} FROM {3},{6} WHERE {3}.{7}={6}.{7}"_s,
        u"SELECT {0}.{2},{3}.{5},{3}.{4} FROM {3},{0} WHERE {3}.{1}=2 AND {0}.{1}={3}.{1}"_s,
        u"SELECT {0}.{2},{3}.{4} FROM {3},{0} WHERE {3}.{5}=2000 AND {3}.{7}=3 AND "
        u"{0}.{1}={3}.{1}"_s,
        u"SELECT {3}.{7} FROM {0},{3} WHERE {0}.{1}={3}.{1} AND {0}.{2}='Nordic Power Ltd'"_s,
        u"SELECT {6}.{7} FROM {6} WHERE {6}.{8}='Anna' OR {6}.{9}='Stuart'"_s,
        u"SELECT {6}.{8},{6}.{9} FROM {6} WHERE {6}.{11} IS NULL OR {6}.{10} IS NULL"_s,
        u"SELECT {6}.{8},{6}.{9} FROM {6} WHERE {6}.{11} IS NULL AND {6}.{10} IS NULL"_s,
        u"SELECT {0}.{1} FROM {0} WHERE {0}.{2}='Cayman Joke' OR {0}.{2}='No Tax'"_s,
        u"SELECT * FROM {0} WHERE {0}.{2} LIKE 'Steel%' OR {0}.{2} LIKE '%Steel'"_s,
        u"SELECT {6}.{8},{6}.{9} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND {3}.{5}=2000 AND "
        u"{0}.{1}={3}.{1} AND {3}.{7}={6}.{7}"_s,
        u"SELECT {6}.{8},{6}.{9} FROM {6},{12} WHERE {6}.{13}={12}.{13} AND {12}.{14}='London'"_s,
        // Inserts: field list and value list in the same order.
        u"INSERT INTO {0} ({2}) VALUES ('SQL International')"_s,
        u"INSERT INTO {6} ({8},{9},{13}) VALUES ('Edmund','Burke',4)"_s,
        u"INSERT INTO {12} ({14},{15}) VALUES ('Jersey',29)"_s,
        u"INSERT INTO {12} ({14},{15}) VALUES ('Sark',28)"_s,
        // Deletes.
        u"DELETE FROM {0} WHERE {0}.{2} LIKE '%SQL%'"_s,
        u"DELETE FROM {3} WHERE {3}.{5}=2001"_s,
        u"DELETE FROM {6} WHERE {6}.{9}='Burke'"_s,
        u"DELETE FROM {12} WHERE {12}.{14}='Sark' OR {12}.{14}='Jersey'"_s,
        // Updates.
        u"UPDATE {0} SET {2}='Farmer' WHERE {0}.{2}='Prince'"_s,
        u"UPDATE {6} SET {13}=7 WHERE {6}.{9}='Tudor' AND {6}.{8}='Anna'"_s,
        u"UPDATE {12} SET {15}=26 WHERE {12}.{14}='Jersey'"_s,
        u"UPDATE {12} SET {15}=0 WHERE {12}.{14}='Sark'"_s,
    };
    return kAnswers;
}

QString renderAnswerTemplate(const QString& pattern, const NameList& names) {
    QString out;
    out.reserve(pattern.size() * 2);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const qsizetype close = c == u'{' ? pattern.indexOf(u'}', i + 1) : -1;
        bool ok = false;
        const int n = close > i ? QStringView(pattern).mid(i + 1, close - i - 1).toInt(&ok) : -1;
        if (!ok || n < 0 || n >= kVocabularySlots) {
            out += c;
            ++i;
            continue;
        }
        const QString& name = names[static_cast<std::size_t>(n)];
        // A drawn name may hold a blank; brackets keep it one name for the engine.
        if (name.contains(u' '))
            out += u'[' + name + u']';
        else
            out += name;
        i = close + 1;
    }
    return out;
}

QString renderModelAnswer(int bankIndex, const NameList& names) {
    if (bankIndex < 0 || bankIndex >= kBankRecordCount) return {};
    return renderAnswerTemplate(modelAnswerTemplates()[static_cast<std::size_t>(bankIndex)], names);
}

std::vector<int> modelAnswerRunOrder() {
    std::vector<int> order;
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex)
        if (bankIndex != 51) order.push_back(bankIndex);
    order.push_back(51);
    return order;
}

}  // namespace bsql
