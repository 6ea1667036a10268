#include "program/qt_prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>

#include "common/name_lists.h"

namespace bsql {

namespace {

// A box as narrow as a short text would cut its own title short in the title bar; the row of
// buttons, which spans the box, is made wide enough for the title, the window icon and the
// title bar's buttons.
void keepTitleWhole(QMessageBox& box) {
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout()) return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleBarButtons = 4 * (metrics.height() + 8);
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(metrics.horizontalAdvance(box.windowTitle()) + titleBarButtons -
                             margins.left() - margins.right());
}

}  // namespace

PromptAnswer QtPrompts::ask(const PromptRequest& request) {
    // Over the window in front, so the box is centred on it and the keyboard returns to it.
    QMessageBox box(parent_ ? parent_.data() : QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? kApplicationTitle : request.title);
    box.setText(request.text);
    switch (request.icon) {
        case PromptIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case PromptIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    auto button = [](PromptAnswer a) {
        switch (a) {
            case PromptAnswer::Ok:
                return QMessageBox::Ok;
            case PromptAnswer::Cancel:
                return QMessageBox::Cancel;
            case PromptAnswer::Yes:
                return QMessageBox::Yes;
            case PromptAnswer::No:
                return QMessageBox::No;
        }
        return QMessageBox::Ok;
    };
    switch (request.buttons) {
        case PromptButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case PromptButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case PromptButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    box.setDefaultButton(button(request.defaultAnswer));
    keepTitleWhole(box);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return PromptAnswer::Ok;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        default:
            return request.buttons == PromptButtons::YesNo ? PromptAnswer::No
                                                           : PromptAnswer::Cancel;
    }
}

}  // namespace bsql
