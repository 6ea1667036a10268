#include "exercise/exercise_window.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <map>

#include "exercise/exercise_statement_runner.h"
#include "widgets/label_palette.h"
#include "widgets/schema_diagram.h"
#include "widgets/statement_watch.h"
#include "widgets/twips.h"
#include "widgets/visible_focus.h"

namespace bsql {

// One search for an example, shared with its thread: the window may stop it and drop it.
struct ExerciseWindow::ExampleJob {
    std::atomic<bool> stop{false};
    ExampleSearch search;
};

void ExerciseWindow::announce(const QString& text) {
    if (text.isEmpty()) return;
    // Screen readers speak for the focused object: the statement box carries the news in its
    // description, and an alert asks for it to be said now.
    if (statementEdit_->accessibleDescription() == text)
        statementEdit_->setAccessibleDescription({});
    statementEdit_->setAccessibleDescription(text);
    QAccessibleEvent alert(statementEdit_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

ExerciseWindow::~ExerciseWindow() {
    dropExample();
}

bool ExerciseWindow::exampleSearchRunning() const {
    return exampleThread_ && !exampleThread_->isFinished();
}

void ExerciseWindow::dropExample() {
    if (exampleJob_) exampleJob_->stop = true;
    // The search stops at its next step; its thread is gone before the window is.
    if (exampleThread_) exampleThread_->wait();
    exampleThread_ = nullptr;
    exampleJob_.reset();
    example_.reset();
    exampleButton_->hide();
}

void ExerciseWindow::startExampleSearch(const ExampleQuestion& question) {
    QFile file(masterPath_);
    if (masterPath_.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    auto job = std::make_shared<ExampleJob>();
    ExampleLimits limits;
    limits.timeLimitMs = settings_.queryTimeLimitSeconds * 1000;
    limits.keepRunning = [](void* context) {
        return !static_cast<ExampleJob*>(context)->stop.load();
    };
    limits.keepRunningContext = job.get();
    QThread* thread = QThread::create([job, image = file.readAll(), question, limits] {
        job->search = findWrongAnswerExample(image, question, limits);
    });
    exampleThread_ = thread;
    exampleJob_ = job;
    connect(thread, &QThread::finished, this, [this, thread, job] {
        if (exampleThread_ != thread || job->stop) return;
        example_ = std::move(job->search);
        exampleButton_->show();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void ExerciseWindow::setDiagramCaptions(const std::vector<DiagramCaption>& captions) {
    schemaDiagram_->setCaptions(captions);
}

QString ExerciseWindow::diagramCaption(int box, int index) const {
    return schemaDiagram_->caption(box, index);
}

QColor ExerciseWindow::restingColour() {
    return QApplication::palette().color(QPalette::Base);
}

QColor ExerciseWindow::flashColour(CaptionFlash flash) {
    switch (flash) {
        case CaptionFlash::Green:
            return {0, 255, 0};
        case CaptionFlash::Grey:
            return {128, 128, 128};
        case CaptionFlash::None:
            break;
    }
    return restingColour();
}

void ExerciseWindow::setFlash(CaptionFlash flash) {
    QPalette palette = statementCaption_->palette();
    palette.setColor(QPalette::Window, flashColour(flash));
    statementCaption_->setPalette(palette);
}

void ExerciseWindow::setVerdict(const QString& verdict) {
    // The colour lasts a second; its meaning stays in a sign and words until the next statement
    // or question, for whoever looked away, cannot tell the colours apart or cannot see them.
    verdictLabel_->setText(verdict);
    verdictLabel_->setAccessibleDescription(verdict);
    verdictLabel_->setVisible(!verdict.isEmpty());
    announce(verdict);
}

QString ExerciseWindow::verdictOf(const EnterOutcome& outcome) {
    if (!outcome.recordedRight) return verdictText(outcome.flash);
    if (!*outcome.recordedRight) return verdictText(CaptionFlash::Grey);
    // A right answer that moved on: the new question's window says how the last one went.
    if (outcome.questionMoved && outcome.answeredPosition >= 0)
        return tr("\u2714 Question %1 was right").arg(outcome.answeredPosition + 1);
    return verdictText(CaptionFlash::Green);
}

QString ExerciseWindow::verdictText(CaptionFlash flash) {
    switch (flash) {
        case CaptionFlash::Green:
            return tr("\u2714 Right");
        case CaptionFlash::Grey:
            return tr("\u2718 Not right");
        case CaptionFlash::None:
            break;
    }
    return {};
}

// The diagram keeps its drawn size; the question, statement and message boxes share what is left
// of the height and the whole width, each never below two lines.
void ExerciseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    statementEdit_->setFocus();
}

bool ExerciseWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statementEdit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter alone runs; with Shift, Ctrl or Alt it starts a new line, which is a
                // blank to everything that reads the statement.
                if (key->modifiers() & ~Qt::KeypadModifier)
                    startNewLine();
                else
                    pressEnter();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Comma) tidyStatement();
        }
        return false;
    }
    if (watched == questionScrollBar_ && event->type() == QEvent::KeyPress) {
        // The arrows move one question, Home and End to the first and last.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int last = questionScrollBar_->maximum(), at = questionScrollBar_->value();
        const std::map<int, int> steps = {{Qt::Key_Left, -1},   {Qt::Key_Up, -1},
                                          {Qt::Key_Right, 1},   {Qt::Key_Down, 1},
                                          {Qt::Key_Home, -at},  {Qt::Key_End, last - at},
                                          {Qt::Key_PageUp, -1}, {Qt::Key_PageDown, 1}};
        if (const auto step = steps.find(key); step != steps.end()) {
            moveQuestion(step->second);
            return true;
        }
    }
    if (watched == questionScrollBar_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The scroll bar's own focus mark is faint: its frame turns the focus colour.
        auto* frame = qobject_cast<QFrame*>(questionScrollBar_->parentWidget());
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, event->type() == QEvent::FocusIn
                                                   ? QColor(QLatin1String(focusFrameColour()))
                                                   : this->palette().color(QPalette::Window));
        frame->setPalette(palette);
    }
    return QWidget::eventFilter(watched, event);
}

void ExerciseWindow::setStatementText(const QString& text) {
    if (statementEdit_->toPlainText() == text) return;
    // Through a cursor rather than setPlainText, so the edit can still be undone. What the
    // window puts in comes from the box or the session: its line breaks were typed.
    const bool keeping = keepingLineBreaks_;
    keepingLineBreaks_ = true;
    QTextCursor cursor(statementEdit_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    keepingLineBreaks_ = keeping;
}

void ExerciseWindow::tidyStatement() {
    const QTextCursor before = statementEdit_->textCursor();
    const NormaliseResult result =
        session_.tidy(statementEdit_->toPlainText(), before.position(), before.anchor());
    setStatementText(result.text);
    placeCursor(result.caret, result.anchor);
    messageView_->setPlainText(result.error);
    if (result.error.isEmpty()) showLatin1Note(plainStatement(result.text).outsideLatin1);
}

void ExerciseWindow::placeCursor(int caret, int anchor) {
    // The caret goes back after the character it followed, so the next key lands where it was
    // typed even when the tidy put blanks in front of it.
    const int end = int(statementEdit_->document()->characterCount() - 1);
    QTextCursor cursor = statementEdit_->textCursor();
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(caret, 0, end), QTextCursor::KeepAnchor);
    statementEdit_->setTextCursor(cursor);
}

void ExerciseWindow::pressEnter() {
    if (entering_ || StatementWatch::running()) return;
    entering_ = true;
    const QTextCursor cursor = statementEdit_->textCursor();
    showOutcome(session_.enter(statementEdit_->toPlainText(), cursor.position(), cursor.anchor()));
    entering_ = false;
}

void ExerciseWindow::showOutcome(const EnterOutcome& outcome) {
    dropExample();
    setStatementText(outcome.statement);
    placeCursor(outcome.caret, outcome.anchor);
    if (outcome.executedShown) executedStatementView_->setPlainText(outcome.executed);
    if (outcome.showResults) emit resultsWanted();
    if (outcome.examinationFinished) emit examinationFinished();
    // A new question clears the message box; the message of this Enter follows.
    if (outcome.questionMoved) showQuestion();
    // The second opinion goes below the numbered message, on a line of its own.
    QString message = outcome.message;
    if (!outcome.secondOpinion.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) + outcome.secondOpinion;
    messageView_->setPlainText(message);
    if (outcome.flash != CaptionFlash::None) setFlash(outcome.flash);
    setVerdict(verdictOf(outcome));
    if (outcome.startSignalTimer) signalTimer_->start();
    showPosition();
    showNotes(outcome);
    // Looked for once the verdict is on the screen, off the window's thread.
    if (outcome.exampleQuestion) startExampleSearch(*outcome.exampleQuestion);
}

void ExerciseWindow::showNotes(const EnterOutcome& outcome) {
    if (outcome.lastQuestionPassed)
        prompts_.inform(tr("That was the last question: the test starts again at "
                           "question 1.\n\nTo hand in your answers, choose "
                           "\"End test\" in the Test menu. Until then you can go "
                           "back and change any answer."),
                        tr("Test"), PromptIcon::Information);
    if (outcome.summary)
        prompts_.inform(tr("You have been through all %1 questions: %2 right, %3 of "
                           "%4 points.\n\nThe questions start again; an answer you "
                           "change counts anew.")
                            .arg(outcome.summary->questions)
                            .arg(outcome.summary->right)
                            .arg(outcome.summary->scored)
                            .arg(outcome.summary->possible),
                        tr("Test yourself"), PromptIcon::Information);
}

void ExerciseWindow::showPosition() {
    QString text = session_.questionCounterText();
    if (!text.isEmpty() && session_.state().programMode == Mode::Test)
        text += tr(", %1 answered").arg(session_.answeredCount());
    positionLabel_->setText(text);
    positionLabel_->setVisible(!text.isEmpty());
}

void ExerciseWindow::startNewLine() {
    if (entering_ || StatementWatch::running() || statementEdit_->isReadOnly()) return;
    const bool keeping = keepingLineBreaks_;
    keepingLineBreaks_ = true;
    statementEdit_->textCursor().insertText(QStringLiteral("\n"));
    keepingLineBreaks_ = keeping;
}

void ExerciseWindow::keepStatementPlain(int position, int added) {
    if (keepingPlain_) return;
    const QString typed = statementEdit_->toPlainText();
    // Only what came in is changed: the line breaks the student typed stay, pasted ones become
    // blanks, and the characters stand for themselves or in their plain forms.
    const QString inserted = typed.mid(position, added);
    const QString plain =
        plainStatement(keepingLineBreaks_ ? inserted : lineBreaksToBlanks(inserted)).text;
    if (plain != inserted) {
        keepingPlain_ = true;
        const QTextCursor caret = statementEdit_->textCursor();
        const int end = position + int(inserted.size());
        // Text before the caret may have changed length (an ellipsis became three dots).
        const int shift = int(plain.size() - inserted.size());
        const auto moved = [&](int at) {
            return at >= end ? at + shift : std::min(at, position + int(plain.size()));
        };
        const int newCaret = moved(caret.position()), newAnchor = moved(caret.anchor());
        QTextCursor change(statementEdit_->document());
        change.setPosition(position);
        change.setPosition(end, QTextCursor::KeepAnchor);
        change.insertText(plain);
        placeCursor(newCaret, newAnchor);
        keepingPlain_ = false;
    }
    showLatin1Note(plainStatement(statementEdit_->toPlainText()).outsideLatin1);
}

void ExerciseWindow::showLatin1Note(const QString& outsideLatin1) {
    static const QString kNoteStart = tr("The answer log cannot hold ");
    if (outsideLatin1.isEmpty()) {
        if (messageView_->toPlainText().startsWith(kNoteStart)) messageView_->clear();
        return;
    }
    messageView_->setPlainText(
        kNoteStart + tr("%1. Please type %2 another way.")
                         .arg(outsideLatin1, outsideLatin1.size() == 1 ? tr("it") : tr("them")));
}

void ExerciseWindow::showRunning(const QString& statement, const QString& executed) {
    if (statement != statementEdit_->toPlainText()) {
        const int caret = statementEdit_->textCursor().position();
        setStatementText(statement);
        placeCursor(caret, caret);
    }
    executedStatementView_->setPlainText(executed);
}

void ExerciseWindow::diagramLabelClicked(int box, int index) {
    const QString saved = statementEdit_->toPlainText();
    if (index != 0) return;
    // In the test the results cannot be seen, and a quick view's mark would outlast it.
    if (session_.state().programMode == Mode::Test) return;
    if (entering_ || StatementWatch::running()) return;
    setStatementText(QStringLiteral("SELECT * FROM ") + diagramCaption(box, 0) + QLatin1Char(';'));
    showOutcome(session_.quickView(diagramCaption(box, 0)));
    setStatementText(saved);
    statementEdit_->moveCursor(QTextCursor::End);
}

void ExerciseWindow::nextQuestion() {
    const EnterOutcome outcome = session_.nextQuestion();
    if (outcome.examinationFinished) emit examinationFinished();
    showQuestion();
    showNotes(outcome);
}

void ExerciseWindow::beginSet(int questionCount, bool scrollBarShown, bool withQuestions) {
    // An empty choice of categories leaves the scroll bar at 0.
    questionScrollBar_->setMaximum(std::max(0, questionCount - 1));
    questionScrollBar_->setVisible(scrollBarShown);
    questionScrollBar_->parentWidget()->setVisible(scrollBarShown);
    messageView_->clear();
    setVerdict({});
    dropExample();
    if (withQuestions) {
        showQuestion();
    } else {
        questionView_->clear();
        showPosition();
    }
}

void ExerciseWindow::startReplay() {
    statementEdit_->setFocus();
    replayTimer_->start();
}

QString ExerciseWindow::statementText() const {
    return statementEdit_->toPlainText();
}

void ExerciseWindow::showQuestion() {
    const QuestionShown shown = session_.currentQuestion();
    // Before the first question of a set there is nothing to show.
    if (shown.position < 0) return;
    questionView_->setPlainText(shown.text);
    // A message and a verdict spoke of the statement of the question before, and so did an
    // example.
    messageView_->clear();
    setVerdict({});
    dropExample();
    statementEdit_->setPlainText(shown.statement);
    statementEdit_->moveCursor(QTextCursor::End);
    {
        const QSignalBlocker quiet(questionScrollBar_);
        questionScrollBar_->setRange(0, std::max(0, shown.count - 1));
    }
    questionScrollBar_->setValue(shown.position);
    showPosition();
    const QString position = positionLabel_->text();
    announce(position.isEmpty() ? shown.text : position + QStringLiteral(": ") + shown.text);
}

void ExerciseWindow::moveQuestion(int step) {
    if (!questionScrollBar_->isVisibleTo(this) || entering_ || StatementWatch::running()) return;
    questionScrollBar_->setValue(questionScrollBar_->value() + step);
}

void ExerciseWindow::questionScrolled(int value) {
    const int before = session_.state().questionPosition;
    session_.moveToQuestion(value);
    // The statement in the box is not saved: moving away discards what was not recorded.
    if (value != before) showQuestion();
}

void ExerciseWindow::endSignal() {
    setFlash(CaptionFlash::None);
    session_.endSignal();
}

void ExerciseWindow::replayStep() {
    // The replay is the teacher's: "Log out" ends it, and the student's test is never fed.
    if (session_.state().testFinished || !session_.state().teacherLoggedIn) {
        replayTimer_->stop();
        return;
    }
    // A box the replay does not answer (a note for the person) keeps it waiting until closed.
    if (entering_ || enterQueued_ || StatementWatch::running()) return;
    // Pressed from the event loop like a keystroke, not from inside this tick.
    enterQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            enterQueued_ = false;
            if (session_.state().testFinished || !session_.state().teacherLoggedIn) return;
            runner_->setPrompts(replayPrompts_);
            pressEnter();
            runner_->setPrompts(prompts_);
        },
        Qt::QueuedConnection);
}

}  // namespace bsql
