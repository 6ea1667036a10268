#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

// What the program's small dialogs share: the keys they answer to and their rows of buttons.
namespace bsql {

inline bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

inline bool isEscape(QKeyEvent* event) {
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

// OK and Cancel at the right, as wide as each other.
inline QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : {ok, cancel}) {
        button->setMinimumWidth(88);
        row->addWidget(button);
    }
    return row;
}

// The mode and category dialogs: over a running exercise set they block the main window; at
// start they stand alone.
inline void setUpOptionsDialog(QDialog* dialog, QWidget* parent) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(
        QCoreApplication::translate("bsql::OptionsDialog", "Brenval's SQL - Options"));
}

// The focus frame shows from the start, not only after the first Tab, so the keyboard user
// sees at once where Enter and Space go.
inline void showKeyboardFocus(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace bsql
