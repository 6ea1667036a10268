#include "startup/mode_dialogs.h"

#include <QCheckBox>
#include <QEvent>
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

// The dialogs have no cancel button; Esc leaves them open as their close box is the only way out.
bool isEscape(QKeyEvent* event) {
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

}  // namespace

QString frmStartUp1::helpText() {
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

frmStartUp1::frmStartUp1(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setUpDialog(this, parent);

    Text1 = new QPlainTextEdit(this);
    QString text = helpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);  // the last line's end would show as an empty line of its own
    Text1->setPlainText(text);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::NoTextInteraction);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->installEventFilter(this);

    const QString captions[] = {
        QStringLiteral("Practice own SQL statements"),
        QStringLiteral("Practice using the test questions"),
        QStringLiteral("Test yourself using the test questions"),
        QStringLiteral("Do the test"),
    };
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(captions[i], this);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) mode_ = i;
        });
        options->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    Command1->setMinimumWidth(88);
    connect(Command1, &QPushButton::clicked, this, &frmStartUp1::Command1_Click);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options, 1);
    bottom->addWidget(Command1, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Text1, 1);
    layout->addSpacing(6);
    layout->addLayout(bottom);

    resize(440, 470);
    Command1->setFocus();
}

bool frmStartUp1::eventFilter(QObject* watched, QEvent* event) {
    // The text is there to be read and scrolled; the keyboard stays with the OK button.
    if (watched == Text1 && event->type() == QEvent::FocusIn) Command1->setFocus();
    return QDialog::eventFilter(watched, event);
}

void frmStartUp1::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void frmStartUp1::Command1_Click() {
    hide();
    if (mode_ == 1) {
        auto* categories = new frmStartUp2(program_, parentWidget());
        categories->show();
        categories->activateWindow();
    } else {
        program_.StartProgram(mode_, QString());
    }
    deleteLater();
}

frmStartUp2::frmStartUp2(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setUpDialog(this, parent);

    Label1 = new QLabel(QStringLiteral("Choose what  kinds of questions you want"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    const QString captions[] = {
        QStringLiteral("1. SELECT"), QStringLiteral("2. ORDER BY"),
        QStringLiteral("3. WHERE"),  QStringLiteral("4.FUNCTIONS"),
        QStringLiteral("5. JOINS"),  QStringLiteral("6. INSERT / DELETE"),
        QStringLiteral("7. UPDATE"), QStringLiteral("All questions"),
    };
    auto* boxes = new QVBoxLayout;
    for (int i = 0; i < 8; ++i) {
        Check1[i] = new QCheckBox(captions[i], this);
        if (i == 7) boxes->addSpacing(8);
        boxes->addWidget(Check1[i]);
    }
    connect(Check1[7], &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        for (QCheckBox* box : Check1) box->setChecked(true);
    });

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("BACK"), this);
    Command2->setAutoDefault(false);
    for (QPushButton* button : {Command1, Command2}) button->setMinimumWidth(88);
    connect(Command1, &QPushButton::clicked, this, &frmStartUp2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmStartUp2::Command2_Click);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* body = new QHBoxLayout;
    body->addSpacing(12);
    body->addLayout(boxes, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 12, 12);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addLayout(body);

    resize(360, 320);
}

void frmStartUp2::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void frmStartUp2::Command1_Click() {
    std::array<bool, 7> chosen{};
    for (int i = 0; i < 7; ++i) chosen[i] = Check1[i]->isChecked();
    const QString categories = categoryString(chosen);
    if (categories.isEmpty()) {
        program_.prompts.ask({QStringLiteral("You must choose questions!"), QStringLiteral("Error"),
                              PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    hide();
    program_.StartProgram(1, categories);
    deleteLater();
}

void frmStartUp2::Command2_Click() {
    hide();
    auto* modes = new frmStartUp1(program_, parentWidget());
    modes->show();
    modes->activateWindow();
    deleteLater();
}

}  // namespace bsql
