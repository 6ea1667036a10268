#include "dialogs/mode_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/category_dialog.h"
#include "dialogs/dialog_keys.h"
#include "startup/categories.h"

namespace bsql {

QString ModeDialog::helpText() {
    static const char* const kLines[] = {
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "Brenval's SQL is a tool for learning SQL. There "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "are four different options, as seen below."),
        " ",
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "--- Practice own SQL statments ---"),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "You can write your own statements and the "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog",
                          "program will try to execute them. If this fails you "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "will be informed by an error message."),
        " ",
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "--- Practice using the test questions ---"),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "The program has a set of questions used in a "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "test. If you choose this you will se anothor "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "window where you can choose level and type "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "of SQL statements."),
        " ",
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "--- Test yourself using the test questions ---"),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "When you practice you can choose among the "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "questions. In this option you will be asked the "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "same set of questions as you would be in the "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "real test. However you will be informed if your "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "statements are correct or not."),
        " ",
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "--- Do the test ---"),
        "",
        " ",
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "The database used is called taxreg001.mdb and "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "can be opened using any SQLite tool, for "),
        QT_TRANSLATE_NOOP("bsql::ModeDialog", "example the sqlite3 shell."),
    };
    QString text;
    for (const char* line : kLines) {
        const QString source = QString::fromLatin1(line);
        text +=
            (source.trimmed().isEmpty() ? source
                                        : QCoreApplication::translate("bsql::ModeDialog", line)) +
            QStringLiteral("\r\n");
    }
    return text;
}

ModeDialog::ModeDialog(Prompts& prompts, StartSet start, QWidget* parent)
    : QDialog(parent), prompts_(prompts), start_(std::move(start)) {
    setUpOptionsDialog(this, parent);

    helpView_ = new QPlainTextEdit(this);
    QString text = helpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);  // the last line's end would show as an empty line of its own
    helpView_->setPlainText(text);
    // Read and scrolled, with the keyboard too (arrows, Page Up and Down), but never edited or
    // selected.
    helpView_->setReadOnly(true);
    helpView_->setTextInteractionFlags(Qt::NoTextInteraction);
    helpView_->setFocusPolicy(Qt::StrongFocus);
    helpView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    helpView_->setAccessibleName(tr("About the modes"));

    // Each with an access key, so Alt and a letter chooses it from anywhere in the dialog.
    const QString captions[] = {
        tr("&Practice own SQL statements"),
        tr("Practice &using the test questions"),
        tr("&Test yourself using the test questions"),
        tr("&Do the test"),
    };
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        modeOptions_[i] = new QRadioButton(captions[i], this);
        connect(modeOptions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) mode_ = Mode(i);
        });
        options->addWidget(modeOptions_[i]);
    }
    modeOptions_[0]->setChecked(true);
    // Over a running exercise set (from the menu, or BACK from a category dialog opened there)
    // the test cannot be chosen; it is chosen only when the program starts.
    if (parent) modeOptions_[int(Mode::Test)]->setEnabled(false);

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setDefault(true);
    okButton_->setMinimumWidth(88);
    connect(okButton_, &QPushButton::clicked, this, &ModeDialog::confirm);
    // Over a running set the dialog can be left as it came, and the set goes on; at start there
    // is nothing to go back to.
    if (parent) {
        cancelButton_ = new QPushButton(tr("Cancel"), this);
        cancelButton_->setMinimumWidth(88);
        cancelButton_->setObjectName(QStringLiteral("cancelButton"));
        connect(cancelButton_, &QPushButton::clicked, this, &ModeDialog::close);
    }

    setObjectName(QStringLiteral("modeDialog"));
    helpView_->setObjectName(QStringLiteral("helpView"));
    for (int i = 0; i < 4; ++i)
        modeOptions_[i]->setObjectName(QStringLiteral("modeOption%1").arg(i));
    okButton_->setObjectName(QStringLiteral("okButton"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    if (cancelButton_) buttons->addWidget(cancelButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(helpView_, 1);
    layout->addSpacing(6);
    layout->addLayout(bottom);

    // Tab runs through the options (the arrows move among them), the help text and OK.
    setTabOrder(modeOptions_[3], helpView_);
    setTabOrder(helpView_, okButton_);
    if (cancelButton_) setTabOrder(okButton_, cancelButton_);
    showKeyboardFocus(this);
    // The style draws a focused text box and the default button as it draws them without the
    // focus; a frame in the selection colour marks them while they have it.
    focusFrame_ = new QFocusFrame(this);
    focusFrame_->setObjectName(QStringLiteral("focusFrame"));
    QPalette marked = focusFrame_->palette();
    marked.setColor(QPalette::WindowText, marked.color(QPalette::Highlight));
    focusFrame_->setPalette(marked);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focusFrame_->setWidget(
            now == helpView_ || now == okButton_ || (now && now == cancelButton_) ? now : nullptr);
    });

    resize(440, 470);
    okButton_->setFocus();
}

ModeDialog::~ModeDialog() {
    disconnect(focusWatch_);
}

void ModeDialog::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) {
        // Esc is Cancel where there is one.
        if (cancelButton_) close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ModeDialog::allowTest(bool allowed) {
    modeOptions_[int(Mode::Test)]->setEnabled(allowed);
}

void ModeDialog::confirm() {
    hide();
    if (mode_ == Mode::PractiseQuestions) {
        auto* categories = new CategoryDialog(prompts_, start_, parentWidget());
        categories->offerSchoolQuestions(schoolQuestions_);
        categories->show();
        categories->activateWindow();
    } else {
        start_(mode_, QString());
    }
    deleteLater();
}

}  // namespace bsql
