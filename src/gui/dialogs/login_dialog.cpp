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

LoginDialog::LoginDialog(TestSettings& settings, Prompts& prompts,
                         std::function<void(bool)> setLoggedIn, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      prompts_(prompts),
      setLoggedIn_(std::move(setLoggedIn)) {
    setWindowTitle(QStringLiteral("Login"));
    setObjectName(QStringLiteral("loginDialog"));
    setLoggedIn_(false);

    userNameEdit = new QLineEdit(this);
    userNameEdit->setObjectName(QStringLiteral("userNameEdit"));
    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::cancel);
    userNameEdit->installEventFilter(this);
    passwordEdit->installEventFilter(this);

    auto* userLabel = new QLabel(QStringLiteral("&User Name:"), this);
    userLabel->setBuddy(userNameEdit);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    passwordLabel->setBuddy(passwordEdit);
    auto* fields = new QFormLayout;
    fields->addRow(userLabel, userNameEdit);
    fields->addRow(passwordLabel, passwordEdit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttonRow(okButton, cancelButton));
    resize(320, sizeHint().height());
    userNameEdit->setFocus();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == userNameEdit) {
            passwordEdit->setFocus();
            return true;
        }
        if (watched == passwordEdit) {
            okButton->setFocus();
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDialog::closeEvent(QCloseEvent* event) {
    setLoggedIn_(false);
    QDialog::closeEvent(event);
}

void LoginDialog::confirm() {
    const TeacherLogin login = logInTeacher(settings_, userNameEdit->text(), passwordEdit->text());
    if (login.accepted) {
        if (login.tellBuiltInPassword)
            prompts_.inform(builtInPasswordNotice(), QStringLiteral("Login"),
                            PromptIcon::Exclamation);
        setLoggedIn_(true);
        accept();
        return;
    }
    prompts_.ask({QStringLiteral("Invalid Password, try again!"), QStringLiteral("Login"),
                  PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok});
    passwordEdit->setFocus();
    passwordEdit->selectAll();
}

void LoginDialog::cancel() {
    setLoggedIn_(false);
    reject();
}

}  // namespace bsql
