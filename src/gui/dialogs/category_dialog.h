#pragma once

#include <QDialog>
#include <array>

#include "common/modes.h"
#include "dialogs/mode_dialog.h"

class QCheckBox;
class QFocusFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bsql {

// The category dialog of the practice mode.
class CategoryDialog : public QDialog {
    Q_OBJECT

public:
    CategoryDialog(Prompts& prompts, StartSet start, QWidget* parent = nullptr);

    // Whether the line "The school's questions" is offered: only when the machine's settings
    // name a school's questions.
    void offerSchoolQuestions(bool offered);
    void confirm();
    void goBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* headingLabel_ = nullptr;
    std::array<QCheckBox*, 8> categoryBoxes_{};  // 0..6 the categories, 7 all of them
    QCheckBox* schoolBox_ = nullptr;             // the school's questions alone
    QPushButton* okButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    Prompts& prompts_;
    StartSet start_;
};

}  // namespace bsql
