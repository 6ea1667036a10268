/*
 * Builds a key=value snapshot of what the running program shows and, when an environment variable
 * names a path, rewrites that file on a timer for end-to-end tests to read. screenStateText reads
 * the session state first, then whichever of the main window's exercise, results and answer-log
 * windows are loaded, so keys for windows that are not loaded are left out rather than written
 * empty. Texts that span lines are flattened by oneLine so each key stays on one line of the file.
 * The writes happen only on timer ticks, so startScreenStateWriter has an effect only once the
 * event loop runs.
 */
#include "screen_state_file.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTimer>

#include "common/text_file.h"
#include "dialogs/login_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program/desktop_program.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"

namespace bsql {

namespace {

// Finds a descendant of type T by object name and returns null when none matches, so callers that
// may lack the part must check the result.
template <class T>
T* part(const QObject* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

// Text of a named plain-text view, or an empty string when the window has no such view.
QString shownText(const QObject* window, const char* name) {
    const auto* view = part<QPlainTextEdit>(window, name);
    return view ? view->toPlainText() : QString();
}

// Replaces each carriage return and newline with the two characters backslash-r or backslash-n, so
// "a", CR, LF, "b" becomes the six characters a\r\nb and cannot start a new key.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}  // namespace

QString screenStateText(DesktopProgram& program) {
    const SessionState& s = program.session.state();
    QStringList lines;
    lines << QStringLiteral("mode=%1").arg(int(s.programMode));
    lines << QStringLiteral("position=%1").arg(s.questionPosition);
    // slot stays -1 whenever the position is outside 0 to questionCount - 1, so a position of -1,
    // or one equal to questionCount, never indexes questionOrder.
    int slot = -1;
    if (s.questionPosition >= 0 && s.questionPosition < s.questions.questionCount)
        slot = s.questions.questionOrder[s.questionPosition];
    lines << QStringLiteral("slot=%1").arg(slot);
    // One line per vocabulary slot, numbered from 0, holding the session's display name for that
    // slot.
    for (int i = 0; i < kVocabularySlots; ++i)
        lines << QStringLiteral("name%1=%2").arg(i).arg(s.displayNames[i]);
    MainWindow* main = program.loadedMainWindow();
    // The exercise keys are written only while its window is loaded; otherwise they are absent
    // from the file.
    ExerciseWindow* form = main ? main->loadedExerciseWindow() : nullptr;
    if (form) {
        lines << QStringLiteral("question=") + oneLine(shownText(form, "questionView"));
        lines << QStringLiteral("sql=") + oneLine(form->statementText());
        lines << QStringLiteral("executed=") + oneLine(shownText(form, "executedStatementView"));
        lines << QStringLiteral("message=") + oneLine(shownText(form, "messageView"));
        const auto* caption = part<QLabel>(form, "statementCaption");
        // The signal is the caption's background colour, written as QColor::name gives it, a #
        // followed by six hex digits.
        lines << QStringLiteral("signal=") +
                     caption->palette().color(caption->backgroundRole()).name();
        const auto* edit = part<QPlainTextEdit>(form, "statementEdit");
        // typing is 1 only when the statement edit has focus and its window is the active one,
        // i.e. when keystrokes would land in it.
        lines
            << QStringLiteral("typing=%1").arg(edit->hasFocus() && form->isActiveWindow() ? 1 : 0);
    }
    ResultsWindow* results = main ? main->loadedResultsWindow() : nullptr;
    // front names a window only when that window is loaded and is the one the main window reports
    // in front; any other case gives none.
    QString front = QStringLiteral("none");
    if (main && form && main->frontWindow() == form)
        front = QStringLiteral("exercise");
    else if (main && results && main->frontWindow() == results)
        front = QStringLiteral("results");
    lines << QStringLiteral("front=") + front;
    lines << QStringLiteral("teacher=%1").arg(s.teacherLoggedIn ? 1 : 0);
    if (main && main->isVisible()) {
        // Where a person would click to open each menu, in the main window's coordinates.
        QMenuBar* bar = main->menuBar();
        // Hidden menus and menus without text are skipped, and the mnemonic ampersand is removed,
        // so a menu shown as "&File" gives menuFile=x,y.
        for (QAction* menu : bar->actions()) {
            if (!menu->isVisible() || menu->text().isEmpty()) continue;
            const QPoint centre = bar->mapTo(main, bar->actionGeometry(menu).center());
            lines << QStringLiteral("menu%1=%2,%3")
                         .arg(QString(menu->text()).remove(QLatin1Char('&')))
                         .arg(centre.x())
                         .arg(centre.y());
        }
    }
    // Only the last non-empty line of the log is written, so trailing blank lines do not hide the
    // latest entry.
    if (AnswerLogWindow* log = main ? main->loadedAnswerLogWindow() : nullptr;
        log && log->isVisible()) {
        const QStringList shown = shownText(log, "logView").split(QLatin1Char('\n'));
        QString last;
        for (const QString& line : shown)
            if (!line.isEmpty()) last = line;
        lines << QStringLiteral("answerLogLast=") + oneLine(last);
    }
    // The grid keys appear only when the results window is loaded and has a child model of that
    // object name.
    if (const auto* m = results ? part<QSqlQueryModel>(results, "resultsModel") : nullptr) {
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        lines << QStringLiteral("gridHeaders=") + headers.join(QLatin1Char('|'));
        lines << QStringLiteral("gridRows=%1").arg(m->rowCount());
        QStringList first;
        // With no rows the loop runs zero times, giving an empty gridFirstRow.
        for (int c = 0; c < m->columnCount() && m->rowCount() > 0; ++c)
            first << m->index(0, c).data().toString();
        lines << QStringLiteral("gridFirstRow=") + oneLine(first.join(QLatin1Char('|')));
    }
    // Ends with a newline so the last key is a complete line too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void startScreenStateWriter(DesktopProgram& program) {
    const QString path = qEnvironmentVariable("BRENVALS_TEST_STATE");
    // With the variable unset or empty, no timer is made and nothing is ever written.
    if (path.isEmpty()) return;
    // The timer is parented to the application object, so it lives until the application ends; the
    // lambda holds program by reference, which must stay alive that long.
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer,
                     [&program, path] { textfile::writeWhole(path, screenStateText(program)); });
    // Every 100 ms the whole file is rewritten with the current state, about ten times a second.
    timer->start(100);
}

}  // namespace bsql
