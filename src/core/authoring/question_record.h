#pragma once

// A school's own question made from its answer: the record the checker judges by, built from a
// key statement written in the database's own names, and the model answer of any record.
//
// How a record is made from a key (the shapes of the bank's 56 records):
// - SELECT: each field qualified with its table ("§tblCompany.Name"); a key column that two
//   joined tables share (CId, PId, TId) also in the other table's form when the join condition
//   equates them ("§tblPerson.PId/tblSalary.PId"); an aggregate as "§SUM(Income)/SUM(tblSalary.
//   Income)". The tables in the key's order. The ORDER BY exactly as the key writes it (the
//   checker compares it whole), ASC left out.
// - Conditions: "Na½cond½..." with a for AND, b for OR. Each condition is held in its qualified
//   form, which by the checker's containment rule accepts the unqualified one as well; a
//   condition on a shared key column equated by a join holds both tables' forms, and the one
//   condition of a one-table SELECT that is a LIKE or a comparison other than "=" is held as
//   "unqualified/qualified", as the bank writes those. A join condition is held in the order the
//   checker turns both orders into (tblCompany.CId=tblSalary.CId, tblSalary.PId=tblPerson.PId,
//   tblPerson.TId=tblTaxArea.TId).
// - INSERT: "col=value" per column as listed; UPDATE: the assignments and the conditions;
//   DELETE: "§*", the table and the conditions.
// Refused: anything the checker cannot judge (GROUP BY, HAVING, a subquery, JOIN, DISTINCT, a
// function other than SUM, MAX, MIN, AVG of one column, more than four conditions, four joined
// by OR, mixed AND and OR, a condition other than column-operator-value, a join or IS NULL),
// CREATE and DROP, a category outside 0-6, points outside 1-9, and a text that is empty, spans
// lines or holds "::", "½" or "§".

#include <QByteArray>
#include <QString>
#include <optional>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
// renderAnswerTemplate is declared there, where the bank's model answers use it.
#include "questions/model_answers.h"

namespace bsql {

// The bound of a question's points; the bank's are 1 to 3.
inline constexpr int kMaxQuestionPoints = 9;

// The record for a question whose answer is key (database's own names), or why none can hold it.
struct BRENVALS_CORE_EXPORT RecordFromKey {
    QString record;
    QString refusal;  // exactly one of the two is non-empty
};

// Pure: no database. The key and the model answer of the record are both judged correct by the
// record before it is given.
BRENVALS_CORE_EXPORT RecordFromKey recordFromKey(int category, int points, const QString& text,
                                                 const QString& key);

// The model answer of any record as a template with {n} for vocabulary slot n (as the bank's
// model answers are written); nullopt when the record cannot give one.
BRENVALS_CORE_EXPORT std::optional<QString> modelAnswerTemplateOf(const QString& record);

// The record's own model answer, run on a fresh copy of the master (masterImage = its bytes)
// and judged by the record: nullopt when it runs and is accepted, otherwise why not.
BRENVALS_CORE_EXPORT std::optional<QString> recordFault(const QString& record,
                                                        const QByteArray& masterImage);

// recordFromKey plus the checks of the question command: the key runs on a fresh copy of the
// master, and the model answer runs there too and is judged correct.
BRENVALS_CORE_EXPORT RecordFromKey makeQuestionRecord(int category, int points, const QString& text,
                                                      const QString& key,
                                                      const QByteArray& masterImage);

// The statement as the checker sees it: tidied and routed with the database's own names as the
// drawn ones (an empty executed text and the normaliser's message when it is rejected). The
// tidied text is what runs on the database; the executed one is only for the checker (its "*"
// expansion names "Name" twice).
struct BRENVALS_CORE_EXPORT OwnNamesStatement {
    QString normalised;
    QString executed;
    QString error;
};
BRENVALS_CORE_EXPORT OwnNamesStatement inOwnNames(const QString& typed);

}  // namespace bsql
