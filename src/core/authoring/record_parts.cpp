/*
 * Resolves column names written in a key against the tables of its FROM, gives a column's
 * vocabulary slot within a schema table, builds the database's own name list once, and cuts a
 * record into its fields.
 */
#include "authoring/record_parts.h"

#include <algorithm>

#include "common/text_util.h"

namespace bsql::authoring {

using namespace Qt::StringLiterals;

const Table* tableNamed(const QString& name) {
    return schema::tableNamed(name);
}

int columnSlot(const Table& table, const QString& name) {
    const int index = table.columnIndex(name);
    return index < 0 ? -1 : table.columns[std::size_t(index)].slot;
}

std::optional<ColumnRef> resolve(const QString& written, const std::vector<const Table*>& from,
                                 QString* error) {
    // A dotted name must name a table in from and a column of that table; an undotted one is
    // searched across every table in from.
    const qsizetype dot = written.indexOf(u'.');
    if (dot >= 0) {
        const Table* table = tableNamed(written.left(dot));
        if (!table || std::find(from.begin(), from.end(), table) == from.end()) {
            *error = u"The key names the table of %1, which is not in its FROM."_s.arg(written);
            return std::nullopt;
        }
        const int slot = columnSlot(*table, written.mid(dot + 1));
        if (slot < 0) {
            *error = u"The key names %1, a column the database does not have."_s.arg(written);
            return std::nullopt;
        }
        return ColumnRef{table, slot};
    }
    std::optional<ColumnRef> found;
    for (const Table* table : from) {
        const int slot = columnSlot(*table, written);
        if (slot < 0) continue;
        // A second table holding the same bare name makes it ambiguous: with two tables that both
        // have PId, "PId" is refused and "tblSalary.PId" is needed.
        if (found) {
            *error =
                u"The column %1 is in more than one of the key's tables: write it with its "
                u"table."_s.arg(written);
            return std::nullopt;
        }
        found = ColumnRef{table, slot};
    }
    // No table has the name, so found stays nullopt and the error says so.
    if (!found) *error = u"The key names %1, which is no column of its tables."_s.arg(written);
    return found;
}

const NameList& ownNames() {
    // Built on the first call only: the vocabulary fills the front of the list, then loadKeywords
    // is applied to it.
    static const NameList kNames = [] {
        NameList names;
        const auto& vocabulary = schemaVocabulary();
        std::copy(vocabulary.begin(), vocabulary.end(), names.begin());
        loadKeywords(names);
        return names;
    }();
    return kNames;
}

QuestionFieldList fieldsOf(const QString& record) {
    QuestionFieldList fields;
    const QStringList parts = text::cut(record, kFieldCut);
    // Parts beyond kQuestionFieldCount are dropped; a record with fewer parts leaves the later
    // fields default-constructed.
    for (int i = 0; i < kQuestionFieldCount && i < parts.size(); ++i) fields[i] = parts[i];
    return fields;
}

}  // namespace bsql::authoring
