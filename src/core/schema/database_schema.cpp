/*
 * Builds the master's four tables and their links once, as function-local statics; names are read
 * from schemaVocabulary by slot, and every lookup by name compares without case.
 */
#include "schema/database_schema.h"

#include "schema/vocabulary.h"

namespace bsql::schema {

const QString& Column::name() const {
    return schemaVocabulary()[static_cast<std::size_t>(slot)];
}

const QString& Table::name() const {
    return schemaVocabulary()[static_cast<std::size_t>(slot)];
}

int Table::columnIndex(const QString& column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name().compare(column, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList Table::columnNames() const {
    QStringList names;
    for (const Column& column : columns) names << column.name();
    return names;
}

const std::array<Table, 4>& tables() {
    using enum ColumnType;
    // Each entry is a table's vocabulary slot and its columns; a key's slot recurs as a Number
    // where it is referred to, e.g. slot 1 at index 2 of the second table.
    static const std::array<Table, 4> kTables = {{
        {0, {{1, Counter}, {2, Text}}},
        {3, {{4, Number}, {5, Number}, {1, Number}, {7, Number}}},
        {6, {{7, Counter}, {8, Text}, {9, Text}, {10, Number}, {13, Number}, {11, Date}}},
        {12, {{13, Counter}, {14, Text}, {15, Number}}},
    }};
    return kTables;
}

const std::array<Link, 4>& links() {
    // Indexes here are positions in tables() and in a table's columns, not vocabulary slots.
    static const std::array<Link, 4> kLinks = {{
        {0, 0, 1, 2},  // tblCompany.CId - tblSalary.CId
        {2, 0, 1, 3},  // tblPerson.PId - tblSalary.PId
        {3, 0, 2, 4},  // tblTaxArea.TId - tblPerson.TId
        {2, 0, 2, 3},  // tblPerson.PId - tblPerson.MarriedTo
    }};
    return kLinks;
}

const Table* tableNamed(const QString& name) {
    for (const Table& table : tables())
        if (table.name().compare(name, Qt::CaseInsensitive) == 0) return &table;
    return nullptr;
}

}  // namespace bsql::schema
