/*
 * Defines two small input dialogs and a read-only log window. The login dialog checks the
 * teacher's name and password with teacherLoginAccepted and passes each outcome to the setLoggedIn
 * callback. The save dialog turns the student's first and last name into an answer file name and
 * hands it to the save callback. In both dialogs an event filter on the text fields makes Enter
 * move to the next field and then confirm. The log window shows a text file line by line and
 * places its view in twips converted to pixels.
 */
#include "mainwindow/test_dialogs.h"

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

namespace bsql {

namespace {

// Returns true only for a key press of the main Return key or the keypad Enter. Key releases and
// all other events return false.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The leading stretch pushes both buttons to the right, and each button is at least 88 pixels
// wide. The row is owned by whichever layout adds it.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : {ok, cancel}) {
        button->setMinimumWidth(88);
        row->addWidget(button);
    }
    return row;
}

}  // namespace

// Reporting false at construction means the session counts no teacher as logged in while the
// dialog is open. Only confirm reports true.
LoginDialog::LoginDialog(const TestSettings& settings, Prompts& prompts,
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
    // Neither button is the default, so a Return in a text field is not taken by a button; the
    // event filter decides what Enter does.
    for (QPushButton* button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::cancel);
    userNameEdit->installEventFilter(this);
    passwordEdit->installEventFilter(this);

    // The ampersands with setBuddy give access keys: Alt+U focuses the user name and Alt+P the
    // password.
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

// Returning true consumes the Enter, so the line edit never sees it. Enter in the user name moves
// to the password; Enter in the password focuses OK and runs the check.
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

// Escape runs the same check as OK instead of the base class's rejection, so with wrong entries
// the dialog stays open.
void LoginDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing through the window frame reports not logged in before the base class handles the close.
void LoginDialog::closeEvent(QCloseEvent* event) {
    setLoggedIn_(false);
    QDialog::closeEvent(event);
}

// A wrong name or password shows a message and then selects the whole password, so the next typing
// replaces it while the user name is kept.
void LoginDialog::confirm() {
    if (teacherLoginAccepted(settings_, userNameEdit->text(), passwordEdit->text())) {
        setLoggedIn_(true);
        accept();
        return;
    }
    prompts_.ask({QStringLiteral("Invalid Password, try again!"), QStringLiteral("Login"),
                  PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok});
    passwordEdit->setFocus();
    passwordEdit->selectAll();
}

// Reports not logged in before rejecting, so the session never keeps a login from a cancelled
// dialog.
void LoginDialog::cancel() {
    setLoggedIn_(false);
    reject();
}

SaveAnswersDialog::SaveAnswersDialog(Prompts& prompts,
                                     std::function<bool(const QString& fileName)> save,
                                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), save_(std::move(save)) {
    setWindowTitle(QStringLiteral("Login"));
    setObjectName(QStringLiteral("saveAnswersDialog"));

    firstNameLabel = new QLabel(QStringLiteral("Your first name"), this);
    lastNameLabel = new QLabel(QStringLiteral("Your last name"), this);
    firstNameEdit = new QLineEdit(this);
    firstNameEdit->setObjectName(QStringLiteral("firstNameEdit"));
    lastNameEdit = new QLineEdit(this);
    lastNameEdit->setObjectName(QStringLiteral("lastNameEdit"));
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // OK is the default button and Cancel is not auto-default, so Return on a focused button goes
    // to OK.
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &SaveAnswersDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    firstNameEdit->installEventFilter(this);
    lastNameEdit->installEventFilter(this);

    auto* fields = new QFormLayout;
    fields->addRow(firstNameLabel, firstNameEdit);
    fields->addRow(lastNameLabel, lastNameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttonRow(okButton, cancelButton));
    resize(360, sizeHint().height());
    firstNameEdit->setFocus();
}

// Enter in the first name moves to the last name; Enter in the last name confirms. Returning true
// keeps the line edit from also handling the key.
bool SaveAnswersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == firstNameEdit) {
            lastNameEdit->setFocus();
            return true;
        }
        if (watched == lastNameEdit) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SaveAnswersDialog::confirm() {
    // An empty name keeps the dialog open, and nothing is saved.
    if (firstNameEdit->text().isEmpty() || lastNameEdit->text().isEmpty()) {
        prompts_.ask({QStringLiteral("You forgot something"), QString(), PromptIcon::None,
                      PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    QString why;
    const auto fileName =
        answerlog::answerFileName(firstNameEdit->text(), lastNameEdit->text(), &why);
    if (!fileName) {
        // The names become the file's name; one that is not a plain name is typed again.
        prompts_.ask({why + QStringLiteral(" Please type your names again."), QString(),
                      PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    // Checking save_ first avoids calling an empty std::function, which would throw. The dialog is
    // accepted whether or not saving worked; a failure, including having no save callback, is
    // reported after it closes.
    const bool saved = save_ && save_(*fileName);
    accept();
    if (!saved)
        prompts_.ask({QStringLiteral("Something is wrong! Do you\r\nhave a proper disk?"),
                      QStringLiteral("Warning"), PromptIcon::Critical, PromptButtons::Ok,
                      PromptAnswer::Ok});
}

namespace {
// Twips of the design, 15 to a pixel.
constexpr int px(int twips) {
    // Adding 7 before dividing rounds to the nearest pixel: 240 twips gives 247/15 = 16, 22 twips
    // gives 1 and 23 twips gives 2.
    return (twips + 7) / 15;
}
}  // namespace

// The Qt::Window flag makes this a separate top-level window even though it has a parent.
AnswerLogWindow::AnswerLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Results"));
    setObjectName(QStringLiteral("answerLogWindow"));
    logView = new QPlainTextEdit(this);
    logView->setObjectName(QStringLiteral("logView"));
    logView->setReadOnly(true);
    // The TypeWriter hint lets Qt fall back to a fixed-pitch font when the named family is
    // missing.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    logView->setFont(font);
    resize(720, 540);
}

void AnswerLogWindow::load(const QString& path) {
    // Clearing first means a failed read never leaves the previous log on screen.
    logView->clear();
    QString why;
    const auto lines = textfile::readLines(path, &why);
    if (!lines) {
        // When the file cannot be read, its absolute path and the reason are shown in place of the
        // log.
        logView->setPlainText(
            QStringLiteral("There is no answer log to show: %1 cannot be read (%2).\n\nThe log "
                           "is written when a test starts and when answers are examined.")
                .arg(QFileInfo(path).absoluteFilePath(), why));
        return;
    }
    QString text;
    // Every line, the last included, gets a newline after it.
    for (const QString& line : *lines) text += line + QLatin1Char('\n');
    logView->setPlainText(text);
}

void AnswerLogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view is placed from the outer frame size: at (16, 16), with px(600) = 40 pixels taken
    // off the width and px(800) = 53 off the height. Both are clamped at zero, so a very small
    // window gives an empty view rather than a negative size.
    const QSize outer = frameGeometry().size();
    logView->setGeometry(px(240), px(240), std::max(0, outer.width() - px(600)),
                         std::max(0, outer.height() - px(800)));
}

}  // namespace bsql
