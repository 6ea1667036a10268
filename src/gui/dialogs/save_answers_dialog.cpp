/*
 * Asks a student for a first and a last name, turns them through answerlog::answerFileName into a
 * file name inside the given directory, and hands that whole path to the save callback, which
 * reports a HandIn result. confirm keeps the dialog open when a name is empty, when no file name
 * can be formed, or when the callback reports NotReplaced; any other result accepts it. Enter in
 * the first field moves to the second, and Enter in the second runs confirm.
 */
#include "dialogs/save_answers_dialog.h"

#include <QCloseEvent>
#include <QDir>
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

SaveAnswersDialog::SaveAnswersDialog(Prompts& prompts, QString directory,
                                     std::function<HandIn(const QString& path)> save,
                                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), directory_(std::move(directory)), save_(std::move(save)) {
    setWindowTitle(tr("Login"));
    setObjectName(QStringLiteral("saveAnswersDialog"));

    firstNameLabel_ = new QLabel(tr("Your first name"), this);
    lastNameLabel_ = new QLabel(tr("Your last name"), this);
    firstNameLabel_->setObjectName(QStringLiteral("firstNameLabel"));
    lastNameLabel_->setObjectName(QStringLiteral("lastNameLabel"));
    firstNameEdit_ = new QLineEdit(this);
    firstNameEdit_->setObjectName(QStringLiteral("firstNameEdit"));
    lastNameEdit_ = new QLineEdit(this);
    lastNameEdit_->setObjectName(QStringLiteral("lastNameEdit"));
    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    // OK is the default button; Cancel is kept from becoming the default while it has the focus.
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &SaveAnswersDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields are filtered so that Enter steps from the first name to the last before it
    // confirms.
    firstNameEdit_->installEventFilter(this);
    lastNameEdit_->installEventFilter(this);

    firstNameLabel_->setBuddy(firstNameEdit_);
    lastNameLabel_->setBuddy(lastNameEdit_);
    // Each field is announced by the same text as its label.
    firstNameEdit_->setAccessibleName(firstNameLabel_->text());
    lastNameEdit_->setAccessibleName(lastNameLabel_->text());
    auto* fields = new QFormLayout;
    fields->addRow(firstNameLabel_, firstNameEdit_);
    fields->addRow(lastNameLabel_, lastNameEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttonRow(okButton_, cancelButton_));
    resize(360, sizeHint().height());
    firstNameEdit_->setFocus();
}

bool SaveAnswersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == firstNameEdit_) {
            lastNameEdit_->setFocus();
            return true;
        }
        if (watched == lastNameEdit_) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SaveAnswersDialog::confirm() {
    // Both names are required; an empty one only prompts and leaves the fields as they were typed.
    if (firstNameEdit_->text().isEmpty() || lastNameEdit_->text().isEmpty()) {
        prompts_.ask({tr("You forgot something"), QString(), PromptIcon::None, PromptButtons::Ok,
                      PromptAnswer::Ok});
        return;
    }
    QString why;
    const auto fileName =
        answerlog::answerFileName(firstNameEdit_->text(), lastNameEdit_->text(), &why);
    // why holds the reason answerFileName gave, and it opens the message.
    if (!fileName) {
        // The names become the file's name; one that is not a plain name is typed again.
        prompts_.ask({why + tr(" Please type your names again."), QString(),
                      PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    const QString path = QDir(directory_).absoluteFilePath(*fileName);
    // A dialog built without a save callback treats every OK as a failed hand-in.
    const HandIn result = save_ ? save_(path) : HandIn::Failed;
    if (result == HandIn::NotReplaced) {
        // Another file of these names is kept: the student types other names.
        lastNameEdit_->setFocus();
        lastNameEdit_->selectAll();
        return;
    }
    // Every result but NotReplaced closes the dialog, Failed included; the warning for a failure
    // comes after it has closed, so the student cannot try again from here.
    accept();
    if (result == HandIn::Failed)
        prompts_.ask({tr("Something is wrong! Do you\r\nhave a proper disk?"), tr("Warning"),
                      PromptIcon::Critical, PromptButtons::Ok, PromptAnswer::Ok});
}

}  // namespace bsql
