#pragma once

// The widgets of the program's windows, found by their object names: the windows keep their
// widgets to themselves, and the tests reach them as a screen reader or a test robot would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <array>
#include <vector>

namespace bsql::ui {

// The child of window with the name; a test fails when there is none.
template <class T>
T* part(const QObject* window, const QString& name) {
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found) ADD_FAILURE() << "no " << name.toStdString() << " in the window";
    return found;
}

#define BSQL_WINDOW_PART(Type, name)                      \
    inline Type* name(const QObject* window) {            \
        return part<Type>(window, QStringLiteral(#name)); \
    }

// The exercise window.
BSQL_WINDOW_PART(QWidget, schemaDiagram)
BSQL_WINDOW_PART(QLabel, questionCaption)
BSQL_WINDOW_PART(QPlainTextEdit, questionView)
BSQL_WINDOW_PART(QLabel, statementCaption)
BSQL_WINDOW_PART(QPlainTextEdit, statementEdit)
BSQL_WINDOW_PART(QLabel, messageCaption)
BSQL_WINDOW_PART(QPlainTextEdit, messageView)
BSQL_WINDOW_PART(QScrollBar, questionScrollBar)
BSQL_WINDOW_PART(QPlainTextEdit, executedStatementView)
BSQL_WINDOW_PART(QLabel, versionLabel)
BSQL_WINDOW_PART(QTimer, signalTimer)
BSQL_WINDOW_PART(QTimer, replayTimer)

// The results window.
BSQL_WINDOW_PART(QTableView, grid)
BSQL_WINDOW_PART(QLabel, selectOnlyNotice)
BSQL_WINDOW_PART(QLabel, rowCountLabel)
inline QSqlQueryModel* model(const QObject* window) {
    return part<QSqlQueryModel>(window, QStringLiteral("resultsModel"));
}

// The dialogs and the small windows.
BSQL_WINDOW_PART(QPushButton, okButton)
BSQL_WINDOW_PART(QPushButton, backButton)
BSQL_WINDOW_PART(QPushButton, cancelButton)
BSQL_WINDOW_PART(QPlainTextEdit, helpView)
BSQL_WINDOW_PART(QFocusFrame, focusFrame)
BSQL_WINDOW_PART(QLabel, headingLabel)
BSQL_WINDOW_PART(QLineEdit, userNameEdit)
BSQL_WINDOW_PART(QLineEdit, passwordEdit)
BSQL_WINDOW_PART(QLabel, firstNameLabel)
BSQL_WINDOW_PART(QLabel, lastNameLabel)
BSQL_WINDOW_PART(QLineEdit, firstNameEdit)
BSQL_WINDOW_PART(QLineEdit, lastNameEdit)
BSQL_WINDOW_PART(QPlainTextEdit, logView)
BSQL_WINDOW_PART(QLabel, iconLabel)
BSQL_WINDOW_PART(QLabel, titleLabel)
BSQL_WINDOW_PART(QLabel, descriptionLabel)
BSQL_WINDOW_PART(QTextBrowser, browser)
BSQL_WINDOW_PART(QLabel, downloadingLabel)
BSQL_WINDOW_PART(QProgressBar, progressBar)
BSQL_WINDOW_PART(QTimer, delayTimer)

// The main window's menus and their commands.
BSQL_WINDOW_PART(QMenu, fileMenu)
BSQL_WINDOW_PART(QAction, typeStatementsAction)
BSQL_WINDOW_PART(QAction, showResultsAction)
BSQL_WINDOW_PART(QAction, updateDatabaseAction)
BSQL_WINDOW_PART(QAction, exitAction)
BSQL_WINDOW_PART(QMenu, optionsMenu)
BSQL_WINDOW_PART(QAction, spellingAction)
BSQL_WINDOW_PART(QMenu, questionOrderMenu)
BSQL_WINDOW_PART(QAction, randomOrderAction)
BSQL_WINDOW_PART(QAction, sequenceOrderAction)
BSQL_WINDOW_PART(QMenu, afterCorrectMenu)
BSQL_WINDOW_PART(QAction, afterCorrectGreenAction)
BSQL_WINDOW_PART(QAction, afterCorrectClearAction)
BSQL_WINDOW_PART(QAction, afterCorrectShowAction)
BSQL_WINDOW_PART(QAction, afterCorrectShowClearAction)
BSQL_WINDOW_PART(QAction, changeModeAction)
BSQL_WINDOW_PART(QMenu, helpMenu)
BSQL_WINDOW_PART(QAction, helpAction)
BSQL_WINDOW_PART(QAction, homepageAction)
BSQL_WINDOW_PART(QAction, referenceAction)
BSQL_WINDOW_PART(QAction, aboutAction)
BSQL_WINDOW_PART(QMenu, testMenu)
BSQL_WINDOW_PART(QAction, endTestAction)
BSQL_WINDOW_PART(QAction, resumeTestAction)
BSQL_WINDOW_PART(QAction, logOutAction)
BSQL_WINDOW_PART(QAction, examineAnswersAction)
BSQL_WINDOW_PART(QAction, examineClassAction)

#undef BSQL_WINDOW_PART

// The mode dialog's options, 0 to 3.
inline QRadioButton* modeOption(const QObject* dialog, int index) {
    return part<QRadioButton>(dialog, QStringLiteral("modeOption%1").arg(index));
}

// The category dialog's boxes: 0 to 6 the categories, 7 all of them.
inline QCheckBox* categoryBox(const QObject* dialog, int index) {
    return part<QCheckBox>(dialog, QStringLiteral("categoryBox%1").arg(index));
}
// The category dialog's line for the school's questions alone.
inline QCheckBox* schoolQuestionsBox(const QObject* dialog) {
    return part<QCheckBox>(dialog, QStringLiteral("schoolQuestionsBox"));
}

// The diagram's labels of box 0..3: index 0 the table, then its columns.
inline QLabel* diagramLabel(const QObject* window, int box, int index) {
    return part<QLabel>(window, index == 0
                                    ? QStringLiteral("tableLabel%1").arg(box + 1)
                                    : QStringLiteral("columnLabel%1_%2").arg(box + 1).arg(index));
}

// Every diagram label, one list per box in the diagram's order.
inline std::array<std::vector<QLabel*>, 4> diagramLabels(const QObject* window) {
    std::array<std::vector<QLabel*>, 4> boxes;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QVariant box = label->property("box");
        if (!box.isValid()) continue;
        auto& labels = boxes.at(box.toInt());
        const int index = label->property("index").toInt();
        if (int(labels.size()) <= index) labels.resize(index + 1);
        labels[index] = label;
    }
    return boxes;
}

// The visible top-level window of the class (with the object name, when one is given).
template <class Window>
Window* visible(const QString& name = {}) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w);
            found && found->isVisible() && (name.isEmpty() || found->objectName() == name))
            return found;
    return nullptr;
}

// Lets queued calls and deferred deletes run.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace bsql::ui
