/*
 * Builds and runs the teacher's login form: a user name, a masked password, OK and Cancel, and a
 * note on how to log in and set the school's own password on a machine still using the one the
 * program ships with. The setLoggedIn callback is told false as the dialog opens, on Cancel and on
 * the close box, and true only after logInTeacher accepts the names in confirm. Enter is routed by
 * an event filter on the two fields, not by a default button, and Esc runs the same check as OK.
 */
#include "dialogs/login_dialog.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "dialogs/dialog_keys.h"

namespace bsql {

LoginDialog::LoginDialog(ExamSettings& settings, Prompts& prompts,
                         std::function<void(bool)> setLoggedIn, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      prompts_(prompts),
      setLoggedIn_(std::move(setLoggedIn)) {
    setWindowTitle(tr("Login"));
    setObjectName(QStringLiteral("loginDialog"));
    // Opening the dialog logs the teacher out at once, so the teacher stays logged out unless
    // confirm succeeds.
    setLoggedIn_(false);

    userNameEdit_ = new QLineEdit(this);
    userNameEdit_->setObjectName(QStringLiteral("userNameEdit"));
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*", whatever the style would draw.
    passwordEdit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // With no default or auto-default button, Enter in a field is not taken by a button and
    // reaches the event filter below.
    for (QPushButton* button : {okButton_, cancelButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton_, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &LoginDialog::cancel);
    // The dialog sees both fields' key events first; eventFilter decides what Enter does in each.
    userNameEdit_->installEventFilter(this);
    passwordEdit_->installEventFilter(this);

    auto* userLabel = new QLabel(tr("&User Name:"), this);
    userLabel->setBuddy(userNameEdit_);
    auto* passwordLabel = new QLabel(tr("&Password:"), this);
    passwordLabel->setBuddy(passwordEdit_);
    userNameEdit_->setAccessibleName(tr("User Name"));
    passwordEdit_->setAccessibleName(tr("Password"));
    auto* fields = new QFormLayout;
    fields->addRow(userLabel, userNameEdit_);
    fields->addRow(passwordLabel, passwordEdit_);

    auto* layout = new QVBoxLayout(this);
    // A new installation: the teacher is told how to log in and how the school sets its own
    // password. Read from the machine's settings as they are now.
    settings_.readLogin();
    // The note appears only while the built-in password is in use and the teacher login could be
    // read; with an unreadable login it stays hidden.
    if (settings_.builtInPassword && !settings_.teacherLoginUnreadable) {
        auto* note = new QLabel(
            tr("No school password is set yet: log in as %1 with the password %2, which the "
               "program ships with. To set the school's own, an administrator runs\n"
               "sudo brenvals-sql-cli teacher-login --user NAME --password-file -")
                .arg(settings_.teacherUserName, settings::kBuiltInTeacherPassword),
            this);
        note->setObjectName(QStringLiteral("loginNote"));
        note->setWordWrap(true);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(note);
        layout->addSpacing(6);
    }
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttonRow(okButton_, cancelButton_));
    // As high as the note needs at this width, no higher.
    const int width = 420;
    resize(width,
           layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : sizeHint().height());
    userNameEdit_->setFocus();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == userNameEdit_) {
            passwordEdit_->setFocus();
            // Returning true keeps the Enter from reaching the field itself.
            return true;
        }
        if (watched == passwordEdit_) {
            // OK takes the focus before the check runs, as if it had been pressed.
            okButton_->setFocus();
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc runs the login check instead of rejecting, so it never closes the dialog by itself;
        // only a right login, Cancel or the close box ends it.
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDialog::closeEvent(QCloseEvent* event) {
    // The close box logs out just as Cancel does.
    setLoggedIn_(false);
    QDialog::closeEvent(event);
}

void LoginDialog::confirm() {
    const TeacherLogin login =
        logInTeacher(settings_, userNameEdit_->text(), passwordEdit_->text());
    // The notice of an ignored settings file is shown whether or not the login is accepted.
    if (!login.ignoredFilesNotice.isEmpty())
        prompts_.inform(login.ignoredFilesNotice, tr("Login"), PromptIcon::Exclamation);
    if (login.accepted) {
        if (login.tellBuiltInPassword)
            prompts_.inform(builtInPasswordNotice(), tr("Login"), PromptIcon::Exclamation);
        // The caller hears of the login before accept() closes the dialog.
        setLoggedIn_(true);
        accept();
        return;
    }
    prompts_.ask({tr("Invalid Password, try again!"), tr("Login"), PromptIcon::None,
                  PromptButtons::Ok, PromptAnswer::Ok});
    // After a wrong login the dialog stays open with the user name kept and the password selected,
    // so the next typing replaces it.
    passwordEdit_->setFocus();
    passwordEdit_->selectAll();
}

void LoginDialog::cancel() {
    setLoggedIn_(false);
    reject();
}

}  // namespace bsql
