#pragma once

#include <QWidget>
#include <array>

#include "marking/class_results.h"

class QResizeEvent;
class QShowEvent;
class QSplitter;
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

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    const marking::ClassResults& results_;
    QTreeWidget* pairs_ = nullptr;
    QTextBrowser* answers_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool sized_ = false;
    // The columns before the evidence: the widths of their whole texts and of their longest
    // words.
    std::array<int, kEvidenceColumn> wantedWidths_{};
    std::array<int, kEvidenceColumn> wordWidths_{};
};

}  // namespace bsql::classview
