#pragma once

// The master database's schema, written once: the four tables, their columns in the order the
// tables store them, each column's type, and the links between the tables. Names are those of
// the vocabulary's slots (schemaVocabulary), so a table or column is known by its slot too.
// Everything else that needs the schema (translation, the checker, authoring, the master's
// check, the diagram) asks here.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "brenvals_core_export.h"

namespace bsql::schema {

enum class ColumnType { Counter, Number, Text, Date };

struct BRENVALS_CORE_EXPORT Column {
    int slot;  // of the vocabulary
    ColumnType type;
    const QString& name() const;
};

struct BRENVALS_CORE_EXPORT Table {
    int slot;                     // of the vocabulary
    std::vector<Column> columns;  // in stored order
    const QString& name() const;
    // The index in columns of the column of that name (compared without case, as SQL does),
    // or -1.
    int columnIndex(const QString& column) const;
    bool hasColumn(const QString& column) const { return columnIndex(column) >= 0; }
    QStringList columnNames() const;
};

// Each column that refers to another table's key: the many side (a table's index in tables()
// and a column's index in it) refers to the one side's.
struct Link {
    int oneTable, oneColumn, manyTable, manyColumn;
};

// Company, salary, person, tax area, in the order the diagram shows them.
BRENVALS_CORE_EXPORT const std::array<Table, 4>& tables();
// Company to salary, person to salary, tax area to person, person to its spouse.
BRENVALS_CORE_EXPORT const std::array<Link, 4>& links();

// The table of that name, compared without case as SQL does, or nullptr.
BRENVALS_CORE_EXPORT const Table* tableNamed(const QString& name);

}  // namespace bsql::schema
