#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bsql {

class Program;

// The mode dialog. At program start it is the only window and has no parent; opened over a
// running exercise set (with the main window as parent) it blocks that window until it closes.
// Either way it deletes itself when it is done.
class frmStartUp1 : public QDialog {
    Q_OBJECT

public:
    explicit frmStartUp1(Program& program, QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    std::array<QRadioButton*, 4> Option1{};
    QPushButton* Command1 = nullptr;

    int chosenMode() const { return mode_; }
    void Command1_Click();

    // The explanation of the four options, each line ended by CR LF.
    static QString helpText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Program& program_;
    int mode_ = 0;
};

// The category dialog of the practice mode.
class frmStartUp2 : public QDialog {
    Q_OBJECT

public:
    explicit frmStartUp2(Program& program, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 8> Check1{};  // 0..6 the categories, 7 all of them
    QPushButton* Command1 = nullptr;     // OK
    QPushButton* Command2 = nullptr;     // BACK

    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Program& program_;
};

}  // namespace bsql
