#include "dialogs/save_answers_dialog.h"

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
    const bool saved = save_ && save_(*fileName);
    accept();
    if (!saved)
        prompts_.ask({QStringLiteral("Something is wrong! Do you\r\nhave a proper disk?"),
                      QStringLiteral("Warning"), PromptIcon::Critical, PromptButtons::Ok,
                      PromptAnswer::Ok});
}

}  // namespace bsql
