#pragma once

#include <QDialog>
#include <functional>

#include "common/prompts.h"
#include "teacherlogin/teacher_login.h"

class QLineEdit;
class QPushButton;

namespace bsql {

// The teacher's login. Opening it logs out; only a right user name and password log in again.
// Esc presses OK, as the dialog always did; there is no default button. The machine's login is
// read as the dialog opens and again at each OK. While no school password is set, the dialog
// says how to log in and how a school sets its own; the first login of a run with the password
// the program ships with is followed by a box that says so again, and a machine settings file
// that was ignored is pointed out once a run.
class LoginDialog : public QDialog {
    Q_OBJECT

public:
    // setLoggedIn is told whether the teacher is logged in whenever that changes.
    LoginDialog(ExamSettings& settings, Prompts& prompts, std::function<void(bool)> setLoggedIn,
                QWidget* parent = nullptr);

    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* userNameEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    ExamSettings& settings_;  // remembers that the built-in password was pointed out
    Prompts& prompts_;
    std::function<void(bool)> setLoggedIn_;
};

}  // namespace bsql
