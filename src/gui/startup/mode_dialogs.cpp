#include "startup/mode_dialogs.h"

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

#include "program.h"
#include "startup/categories.h"

namespace bsql {

namespace {

const QString kDialogTitle = QStringLiteral("Brenval's SQL - Options");

// Over a running exercise set the dialogs block the main window; at start they stand alone.
void setUpDialog(QDialog* dialog, QWidget* parent) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(kDialogTitle);
}

// The focus frame shows from the start, not only after the first Tab, so the keyboard user
// sees at once where Enter and Space go.
void showKeyboardFocus(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_KeyboardFocusChange);
}

// The dialogs have no cancel button; Esc leaves them open as their close box is the only way out.
bool isEscape(QKeyEvent* event) {
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

}  // namespace

QString ModeDialog::helpText() {
    static const char* const lines[] = {
        "Brenval's SQL is a tool for learning SQL. There ",
        "are four different options, as seen below.",
        " ",
        "--- Practice own SQL statments ---",
        "You can write your own statements and the ",
        "program will try to execute them. If this fails you ",
        "will be informed by an error message.",
        " ",
        "--- Practice using the test questions ---",
        "The program has a set of questions used in a ",
        "test. If you choose this you will se anothor ",
        "window where you can choose level and type ",
        "of SQL statements.",
        " ",
        "--- Test yourself using the test questions ---",
        "When you practice you can choose among the ",
        "questions. In this option you will be asked the ",
        "same set of questions as you would be in the ",
        "real test. However you will be informed if your ",
        "statements are correct or not.",
        " ",
        "--- Do the test ---",
        "",
        " ",
        "The database used is called Tax001.mdb and ",
        "can be opened using Microsoft Access.",
    };
    QString text;
    for (const char* line : lines) text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

ModeDialog::ModeDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setUpDialog(this, parent);

    helpView = new QPlainTextEdit(this);
    QString text = helpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);  // the last line's end would show as an empty line of its own
    helpView->setPlainText(text);
    // Read and scrolled, with the keyboard too (arrows, Page Up and Down), but never edited or
    // selected.
    helpView->setReadOnly(true);
    helpView->setTextInteractionFlags(Qt::NoTextInteraction);
    helpView->setFocusPolicy(Qt::StrongFocus);
    helpView->setLineWrapMode(QPlainTextEdit::NoWrap);

    const QString captions[] = {
        QStringLiteral("Practice own SQL statements"),
        QStringLiteral("Practice using the test questions"),
        QStringLiteral("Test yourself using the test questions"),
        QStringLiteral("Do the test"),
    };
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        modeOptions[i] = new QRadioButton(captions[i], this);
        connect(modeOptions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) mode_ = Mode(i);
        });
        options->addWidget(modeOptions[i]);
    }
    modeOptions[0]->setChecked(true);
    // Over a running exercise set (from the menu, or BACK from a category dialog opened there)
    // the test cannot be chosen; it is chosen only when the program starts.
    if (parent) modeOptions[int(Mode::Test)]->setEnabled(false);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    okButton->setMinimumWidth(88);
    connect(okButton, &QPushButton::clicked, this, &ModeDialog::confirm);

    setObjectName(QStringLiteral("modeDialog"));
    helpView->setObjectName(QStringLiteral("helpView"));
    for (int i = 0; i < 4; ++i)
        modeOptions[i]->setObjectName(QStringLiteral("modeOption%1").arg(i));
    okButton->setObjectName(QStringLiteral("okButton"));

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options, 1);
    bottom->addWidget(okButton, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(helpView, 1);
    layout->addSpacing(6);
    layout->addLayout(bottom);

    // Tab runs through the options (the arrows move among them), the help text and OK.
    setTabOrder(modeOptions[3], helpView);
    setTabOrder(helpView, okButton);
    showKeyboardFocus(this);
    // The style draws a focused text box and the default button as it draws them without the
    // focus; a frame in the selection colour marks them while they have it.
    focusFrame = new QFocusFrame(this);
    QPalette marked = focusFrame->palette();
    marked.setColor(QPalette::WindowText, marked.color(QPalette::Highlight));
    focusFrame->setPalette(marked);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focusFrame->setWidget(now == helpView || now == okButton ? now : nullptr);
    });

    resize(440, 470);
    okButton->setFocus();
}

void ModeDialog::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void ModeDialog::confirm() {
    hide();
    if (mode_ == Mode::PractiseQuestions) {
        auto* categories = new CategoryDialog(program_, parentWidget());
        categories->show();
        categories->activateWindow();
    } else {
        program_.StartProgram(mode_, QString());
    }
    deleteLater();
}

CategoryDialog::CategoryDialog(Program& program, QWidget* parent)
    : QDialog(parent), program_(program) {
    setUpDialog(this, parent);

    headingLabel = new QLabel(QStringLiteral("Choose what  kinds of questions you want"), this);
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);

    const QString captions[] = {
        QStringLiteral("1. SELECT"), QStringLiteral("2. ORDER BY"),
        QStringLiteral("3. WHERE"),  QStringLiteral("4.FUNCTIONS"),
        QStringLiteral("5. JOINS"),  QStringLiteral("6. INSERT / DELETE"),
        QStringLiteral("7. UPDATE"), QStringLiteral("All questions"),
    };
    auto* boxes = new QVBoxLayout;
    for (int i = 0; i < 8; ++i) {
        categoryBoxes[i] = new QCheckBox(captions[i], this);
        if (i == 7) boxes->addSpacing(8);
        boxes->addWidget(categoryBoxes[i]);
    }
    connect(categoryBoxes[7], &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        for (QCheckBox* box : categoryBoxes) box->setChecked(true);
    });

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    backButton = new QPushButton(QStringLiteral("BACK"), this);
    backButton->setAutoDefault(false);
    for (QPushButton* button : {okButton, backButton}) button->setMinimumWidth(88);
    connect(okButton, &QPushButton::clicked, this, &CategoryDialog::confirm);
    connect(backButton, &QPushButton::clicked, this, &CategoryDialog::goBack);

    setObjectName(QStringLiteral("categoryDialog"));
    headingLabel->setObjectName(QStringLiteral("headingLabel"));
    for (int i = 0; i < 8; ++i)
        categoryBoxes[i]->setObjectName(QStringLiteral("categoryBox%1").arg(i));
    okButton->setObjectName(QStringLiteral("okButton"));
    backButton->setObjectName(QStringLiteral("backButton"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(backButton);

    auto* body = new QHBoxLayout;
    body->addSpacing(12);
    body->addLayout(boxes, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 12, 12);
    layout->addWidget(headingLabel);
    layout->addSpacing(8);
    layout->addLayout(body);

    showKeyboardFocus(this);
    resize(360, 320);
}

void CategoryDialog::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void CategoryDialog::confirm() {
    std::array<bool, 7> chosen{};
    for (int i = 0; i < 7; ++i) chosen[i] = categoryBoxes[i]->isChecked();
    const QString categories = categoryString(chosen);
    if (categories.isEmpty()) {
        program_.prompts.ask({QStringLiteral("You must choose questions!"), QStringLiteral("Error"),
                              PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    hide();
    program_.StartProgram(Mode::PractiseQuestions, categories);
    deleteLater();
}

void CategoryDialog::goBack() {
    hide();
    auto* modes = new ModeDialog(program_, parentWidget());
    modes->show();
    modes->activateWindow();
    deleteLater();
}

}  // namespace bsql
