#pragma once

// What the making of a record from a key and the model answer of a record share: the marks of
// the record's format, the schema's tables and columns by vocabulary slot, and the database's
// own names. For authoring/ alone.
#include <QString>
#include <optional>
#include <vector>

#include "common/name_lists.h"
#include "schema/database_schema.h"
#include "schema/vocabulary.h"

namespace bsql::authoring {

inline const QString kItem = QStringLiteral("\u00bd");
inline const QString kFieldMark = QStringLiteral("\u00a7");
inline const QString kFieldCut = QStringLiteral("::");
inline const QString kNone = QStringLiteral("-");

using schema::Table;

const Table* tableNamed(const QString& name);

// The slot of column name in table, or -1.
int columnSlot(const Table& table, const QString& name);

// A column named in a statement, resolved to its table.
struct ColumnRef {
    const Table* table = nullptr;
    int slot = -1;
    QString qualified() const {
        return table->name() + u'.' + schemaVocabulary()[static_cast<std::size_t>(slot)];
    }
    QString bare() const { return schemaVocabulary()[static_cast<std::size_t>(slot)]; }
};

// Resolves "tbl.Col" or "Col" against the tables of the statement; error says why not.
std::optional<ColumnRef> resolve(const QString& written, const std::vector<const Table*>& from,
                                 QString* error);

// The vocabulary as the database names itself, with the SQL words.
const NameList& ownNames();

// The fields of a record, cut at "::".
QuestionFieldList fieldsOf(const QString& record);

}  // namespace bsql::authoring
