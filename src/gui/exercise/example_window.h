#pragma once

#include <QWidget>

#include "common/name_lists.h"
#include "session/wrong_answer_example.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace bsql {

// The example of a wrong answer: the few rows of the database on which the student's statement
// and the answer return different rows, per table in the student's drawn names, and the two
// results side by side with the rows that differ marked. Or, when there is none, why.
class ExampleWindow : public QWidget {
    Q_OBJECT

public:
    explicit ExampleWindow(QWidget* parent = nullptr);

    void showSearch(const ExampleSearch& search, const NameList& displayNames,
                    const NameList& schemaNames);

    // A result's headings in one style, whichever way each statement wrote its columns: a
    // column named with its table (headed "tblFirm FirmName", as a qualified column is) by its
    // name alone, as an unqualified one is headed, unless another column of the result has that
    // name too; then each of those is headed "tblFirm.FirmName". tables: the drawn table names.
    static QStringList resultHeadings(const QStringList& headings, const QStringList& tables);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* resultTable(const ExampleResult& result, const QString& name,
                              const QStringList& tables);
    // The screen's room for the window itself, its frame allowed for.
    QRect availableRoom() const;
    // As large as the content wants, within the room the screen has, placed inside it.
    void fitToScreen();

    QLabel* introLabel_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bsql
