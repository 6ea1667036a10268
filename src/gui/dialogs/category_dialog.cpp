/*
 * The practice mode's category dialog: the user ticks categories, categoryString turns them into
 * one string, and OK hands it with Mode::PractiseQuestions to the StartSet callback; BACK replaces
 * this dialog with a new ModeDialog carrying the same callback. Both paths hide the dialog and
 * delete it later, so the callback runs while it still exists.
 */
#include "dialogs/category_dialog.h"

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

#include "dialogs/dialog_keys.h"
#include "dialogs/mode_dialog.h"
#include "startup/categories.h"

namespace bsql {

CategoryDialog::CategoryDialog(Prompts& prompts, StartSet start, QWidget* parent)
    : QDialog(parent), prompts_(prompts), start_(std::move(start)) {
    setUpOptionsDialog(this, parent);

    headingLabel_ = new QLabel(tr("Choose what  kinds of questions you want"), this);
    QFont bold = headingLabel_->font();
    bold.setBold(true);
    headingLabel_->setFont(bold);

    // Each with an access key: Alt and the category's number, or A for all.
    const QString captions[] = {
        tr("&1. SELECT"), tr("&2. ORDER BY"),        tr("&3. WHERE"),  tr("&4.FUNCTIONS"),
        tr("&5. JOINS"),  tr("&6. INSERT / DELETE"), tr("&7. UPDATE"), tr("&All questions"),
    };
    auto* boxes = new QVBoxLayout;
    // The school box goes in just before index 7, with a gap, so it sits above "All questions".
    for (int i = 0; i < 8; ++i) {
        categoryBoxes_[i] = new QCheckBox(captions[i], this);
        if (i == 7) {
            // The school's own questions, whatever their category; hidden unless there are some.
            schoolBox_ = new QCheckBox(tr("The &school's questions"), this);
            schoolBox_->setVisible(false);
            boxes->addWidget(schoolBox_);
            boxes->addSpacing(8);
        }
        boxes->addWidget(categoryBoxes_[i]);
    }
    // Ticking "All" ticks all eight boxes and the school box when it is shown; unticking "All" or
    // any single box changes no other box.
    connect(categoryBoxes_[7], &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        for (QCheckBox* box : categoryBoxes_) box->setChecked(true);
        if (!schoolBox_->isHidden()) schoolBox_->setChecked(true);
    });

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setDefault(true);
    backButton_ = new QPushButton(tr("&BACK"), this);
    // Enter on BACK goes back; elsewhere it is OK.
    backButton_->setAutoDefault(true);
    for (QPushButton* button : {okButton_, backButton_}) button->setMinimumWidth(88);
    connect(okButton_, &QPushButton::clicked, this, &CategoryDialog::confirm);
    connect(backButton_, &QPushButton::clicked, this, &CategoryDialog::goBack);

    setObjectName(QStringLiteral("categoryDialog"));
    headingLabel_->setObjectName(QStringLiteral("headingLabel"));
    for (int i = 0; i < 8; ++i)
        categoryBoxes_[i]->setObjectName(QStringLiteral("categoryBox%1").arg(i));
    schoolBox_->setObjectName(QStringLiteral("schoolQuestionsBox"));
    okButton_->setObjectName(QStringLiteral("okButton"));
    backButton_->setObjectName(QStringLiteral("backButton"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(backButton_);

    auto* body = new QHBoxLayout;
    body->addSpacing(12);
    body->addLayout(boxes, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 12, 12);
    layout->addWidget(headingLabel_);
    layout->addSpacing(8);
    layout->addLayout(body);

    showKeyboardFocus(this);
    resize(360, 320);
}

void CategoryDialog::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) {
        // Over a running set Esc leaves the dialog and the set goes on, as the mode dialog's
        // Cancel does; at start it would end the program.
        if (parentWidget()) close();
        // Returning here keeps QDialog's default, which would reject the dialog, from running at
        // all.
        return;
    }
    QDialog::keyPressEvent(event);
}

void CategoryDialog::offerSchoolQuestions(bool offered) {
    schoolBox_->setVisible(offered);
    // A hidden box is also unticked; confirm checks isHidden as well, so a hidden box never
    // counts.
    if (!offered) schoolBox_->setChecked(false);
}

void CategoryDialog::confirm() {
    // Only boxes 0 to 6 are read; "All" counts only through the boxes it ticked.
    std::array<bool, 7> chosen{};
    for (int i = 0; i < 7; ++i) chosen[i] = categoryBoxes_[i]->isChecked();
    const QString categories =
        categoryString(chosen, !schoolBox_->isHidden() && schoolBox_->isChecked());
    // An empty string means nothing was chosen; the dialog stays open for another try.
    if (categories.isEmpty()) {
        prompts_.ask({tr("You must choose questions!"), tr("Error"), PromptIcon::None,
                      PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    hide();
    start_(Mode::PractiseQuestions, categories);
    deleteLater();
}

void CategoryDialog::goBack() {
    hide();
    // The new mode dialog gets the same parent, so it is modal over a running set just as this one
    // was, and the school offer is carried over from the box's visibility.
    auto* modes = new ModeDialog(prompts_, start_, parentWidget());
    modes->offerSchoolQuestions(!schoolBox_->isHidden());
    modes->show();
    modes->activateWindow();
    deleteLater();
}

}  // namespace bsql
