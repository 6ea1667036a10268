#pragma once

#include <QMainWindow>
#include <functional>

#include "marking/class_results.h"

class QLabel;
class QPushButton;
class QShowEvent;
class QSortFilterProxyModel;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTreeWidget;

namespace bsql {
class Prompts;
}

namespace bsql::classview {

// A marked class at a glance: a row per student with the points per position, the total and the
// percentage; charts of the share right per position and per bank question and of the totals;
// the wrong answers given most often; the files that could not be marked. Exports the summary
// as grade --per-question prints it and the class report.
class ClassWindow : public QMainWindow {
    Q_OBJECT

public:
    // Shows a student's examination log (name, log).
    using OpenLog = std::function<void(const QString& student, const QString& log)>;

    // The table's columns: the student, one per position of the test, the total, the per cent.
    static constexpr int kNameColumn = 0;
    static constexpr int kFirstPositionColumn = 1;

    ClassWindow(marking::ClassResults results, Prompts& prompts, OpenLog openLog,
                QWidget* parent = nullptr);

    const marking::ClassResults& results() const { return results_; }
    int totalColumn() const;
    int percentColumn() const { return totalColumn() + 1; }

    // Writes the summary with the points of each question (byte for byte what grade
    // --per-question prints) or the HTML report to path; a failure is told in a message box.
    // True when the file was written.
    bool exportCsv(const QString& path);
    bool exportHtml(const QString& path);
    // Shows the log of the student in the table's row (as sorted on screen).
    void openStudentAt(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillTable();
    QWidget* makeCharts();
    QWidget* makeWrongAnswers();
    QWidget* makeUnreadable();
    void chooseAndExport(bool csv);

    marking::ClassResults results_;
    Prompts& prompts_;
    OpenLog openLog_;
    int positions_ = 0;

    QLabel* summary_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool shownOnce_ = false;
    QPushButton* csvButton_ = nullptr;
    QPushButton* htmlButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bsql::classview
