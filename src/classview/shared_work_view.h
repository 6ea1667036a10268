#pragma once

#include <QWidget>

#include "marking/class_results.h"

class QTextBrowser;
class QTreeWidget;

namespace bsql::classview {

// The class window's tab on answers that look shared: the pairs, the strongest first, with
// their evidence; choosing a pair shows the two students' answers to the questions the
// evidence is about side by side, the names drawn by the other student underlined and bold.
class SharedWorkView : public QWidget {
    Q_OBJECT

public:
    // The list's columns.
    static constexpr int kStudentsColumn = 0;
    static constexpr int kScoreColumn = 1;
    static constexpr int kNamesColumn = 2;
    static constexpr int kWrongColumn = 3;
    static constexpr int kEvidenceColumn = 4;

    // results must outlive the view.
    explicit SharedWorkView(const marking::ClassResults& results, QWidget* parent = nullptr);

    // Shows the pair at row of the list (the strongest at 0) side by side.
    void showPair(int row);

private:
    const marking::ClassResults& results_;
    QTreeWidget* pairs_ = nullptr;
    QTextBrowser* answers_ = nullptr;
};

}  // namespace bsql::classview
