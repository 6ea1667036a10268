#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "common/modes.h"
#include "common/prompts.h"

class QCheckBox;
class QFocusFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bsql {

// Starts an exercise set in a mode; the categories matter only when practising chosen questions.
using StartSet = std::function<void(Mode mode, const QString& categories)>;

// The mode dialog. At program start it is the only window and has no parent; opened over a
// running exercise set (with the main window as parent) it blocks that window until it closes,
// and the test cannot be chosen. Either way it deletes itself when it is done.
class ModeDialog : public QDialog {
    Q_OBJECT

public:
    ModeDialog(Prompts& prompts, StartSet start, QWidget* parent = nullptr);
    ~ModeDialog() override;

    Mode chosenMode() const { return mode_; }
    // Whether "Do the test" can be chosen: only when the program starts.
    void allowTest(bool allowed);
    // Whether the category dialog offers the line "The school's questions".
    void offerSchoolQuestions(bool offered) { schoolQuestions_ = offered; }
    void confirm();

    // The explanation of the four options, each line ended by CR LF.
    static QString helpText();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* helpView_ = nullptr;
    std::array<QRadioButton*, 4> modeOptions_{};
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;  // only over a running exercise set
    QFocusFrame* focusFrame_ = nullptr;    // around the help text or OK while it has the focus
    Prompts& prompts_;
    StartSet start_;
    // Focus moves while the dialog's widgets are destroyed, after this class is gone: the watch
    // ends first.
    QMetaObject::Connection focusWatch_;
    Mode mode_ = Mode::OwnStatements;
    bool schoolQuestions_ = false;
};

}  // namespace bsql
