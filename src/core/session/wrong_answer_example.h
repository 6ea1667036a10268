#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "database/working_database.h"

namespace bsql {

// A SELECT judged wrong whose rows are not the key's, as the session hands it on for an example:
// both statements as they run (in the database's own names) and how the second opinion compares
// their rows.
struct BRENVALS_CORE_EXPORT ExampleQuestion {
    QString statement;  // the student's statement, translated
    QString key;        // the question's key, translated
    bool ordered = false;
    std::vector<int> orderColumns;
};

// One table of an example: its rows out of the master's, each in the table's column order.
struct BRENVALS_CORE_EXPORT ExampleTable {
    QString name;  // the database's own name
    QStringList columns;
    std::vector<QVariantList> rows;
};

// A result on the example, with the rows that have no equal on the other side marked.
struct BRENVALS_CORE_EXPORT ExampleResult {
    QStringList headings;
    std::vector<QVariantList> rows;
    std::vector<bool> differs;
};

// A few rows of the master on which the statement and the key return different rows: every
// table of the master in its order (the ones the example leaves out empty), and both results.
struct BRENVALS_CORE_EXPORT WrongAnswerExample {
    std::vector<ExampleTable> tables;
    ExampleResult yours;
    ExampleResult key;
    int rowCount() const;
};

// What the search gave: an example, or the reason there is none in words for the student.
struct BRENVALS_CORE_EXPORT ExampleSearch {
    enum class Outcome {
        Found,
        SameOnMaster,  // on the master itself the two results do not differ
        Failed,        // a statement did not run on the copy of the master
        Stopped,       // the time limit, a limit of the database or the caller stopped it
    };
    Outcome outcome = Outcome::Failed;
    std::optional<WrongAnswerExample> example;
    QString note;  // when there is no example: why, translated
};

// How long the search may take, and who else may stop it. A time limit of 0 or less: none.
struct BRENVALS_CORE_EXPORT ExampleLimits {
    int timeLimitMs = 10'000;
    WorkingDatabase::ProgressCallback keepRunning = nullptr;
    void* keepRunningContext = nullptr;
};

// Finds a small subset of the master's rows on which question's statement and key return
// different rows by the second opinion's comparison, holding at least one row, with at least
// one of the two results not empty there. No single row of it can be left out with that still
// true. Everything runs on a private in-memory copy of master (the bytes of the master file),
// every statement behind the working database's guard and limits, within limits; the working
// copy the student sees is never touched.
BRENVALS_CORE_EXPORT ExampleSearch findWrongAnswerExample(const QByteArray& master,
                                                          const ExampleQuestion& question,
                                                          const ExampleLimits& limits);

// Marks the rows of each result that the other does not hold (as multisets); when both hold the
// same rows in another order, the positions where they part.
BRENVALS_CORE_EXPORT void markDifferingRows(ExampleResult& yours, ExampleResult& key,
                                            const std::vector<QStringList>& yoursCompared,
                                            const std::vector<QStringList>& keyCompared);

// The drawn names of a table of the master and of one of its columns, as the student writes them;
// a name outside the drawn vocabulary stays as it is.
BRENVALS_CORE_EXPORT QString drawnTableName(const QString& table, const NameList& displayNames,
                                            const NameList& schemaNames);
BRENVALS_CORE_EXPORT QString drawnColumnName(const QString& table, const QString& column,
                                             const NameList& displayNames,
                                             const NameList& schemaNames);

}  // namespace bsql
