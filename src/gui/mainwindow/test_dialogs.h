#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

#include "answerlog/teacher_login.h"
#include "common/prompts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bsql {

// The teacher's login. Opening it logs out; only a right user name and password log in again.
// Esc presses OK, as the dialog always did; there is no default button.
class LoginDialog : public QDialog {
    Q_OBJECT

public:
    // setLoggedIn is told whether the teacher is logged in whenever that changes.
    LoginDialog(const TestSettings& settings, Prompts& prompts,
                std::function<void(bool)> setLoggedIn, QWidget* parent = nullptr);

    QLineEdit* userNameEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const TestSettings& settings_;
    Prompts& prompts_;
    std::function<void(bool)> setLoggedIn_;
};

// The student's names, under which the answers of the test are saved.
class SaveAnswersDialog : public QDialog {
    Q_OBJECT

public:
    // save gets the file name made of the names and says whether the file was written.
    SaveAnswersDialog(Prompts& prompts, std::function<bool(const QString& fileName)> save,
                      QWidget* parent = nullptr);

    QLabel* firstNameLabel = nullptr;
    QLabel* lastNameLabel = nullptr;
    QLineEdit* firstNameEdit = nullptr;
    QLineEdit* lastNameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompts& prompts_;
    std::function<bool(const QString&)> save_;
};

// The marked answer log of an examination, as a text to read.
class AnswerLogWindow : public QWidget {
    Q_OBJECT

public:
    explicit AnswerLogWindow(QWidget* parent = nullptr);

    QPlainTextEdit* logView = nullptr;

    // Shows the file's lines; a missing or unreadable log is said in the window instead.
    void load(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace bsql
