#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "common/prompts.h"
#include "database/working_database.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "session/question_flow.h"
#include "widgets/settings.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QThread;
class QTimer;

namespace bsql {

class ExerciseStatementRunner;
class ResultsWindow;
class SchemaDiagram;

// The exercise window: the schema diagram, the question, the statement box and the message box.
// Enter in the statement box normalises the statement and then runs and checks it (or, in the
// test, logs it and moves on).
class ExerciseWindow : public QWidget {
    Q_OBJECT

public:
    // Statements of the session run here: a SELECT into results' grid, any other on a connection
    // of its own through the data source. settings is read as each statement starts.
    ExerciseWindow(ExerciseSession& session, const AppSettings& settings, Prompts& prompts,
                   QString dataSource, ResultsWindow& results, QWidget* parent = nullptr);
    ~ExerciseWindow() override;

    // A new exercise set of questionCount questions: the scroll bar runs over them, and the first
    // is shown unless the set has no questions (own statements).
    void beginSet(int questionCount, bool scrollBarShown, bool withQuestions);
    // Starts pressing Enter on each stored statement of an examination, one after the other.
    void startReplay();
    // The statement as it stands in the statement box.
    QString statementText() const;

    void showQuestion();
    // Moves on to the next question and shows it.
    void nextQuestion();
    // Moves step questions on (back when negative) as the scroll bar would, never past either
    // end; nothing happens without the scroll bar or while a statement is handled.
    void moveQuestion(int step);
    void tidyStatement();
    void setDiagramCaptions(const std::vector<DiagramCaption>& captions);
    // The whole caption of a diagram label (box 0..3, index 0 the table); the label itself may
    // show it cut short.
    QString diagramCaption(int box, int index) const;
    // What Enter in the statement box does.
    void pressEnter();
    // The master database, whose rows an example of a wrong answer is found in.
    void setMasterPath(const QString& path) { masterPath_ = path; }
    // Whether an example of the last wrong answer is being looked for.
    bool exampleSearchRunning() const;

    // Colours of the statement box caption: the resting colour and the two signals.
    static QColor restingColour();
    static QColor flashColour(CaptionFlash flash);
    // The sign and word of a signal, shown beside the caption.
    static QString verdictText(CaptionFlash flash);
    // What the words beside the caption say after an outcome, until the next statement or
    // question; empty when there is no verdict to give.
    static QString verdictOf(const EnterOutcome& outcome);

signals:
    // A run wants the results window in front.
    void resultsWanted();
    // The examination has written its sum line.
    void examinationFinished();
    // "Show an example": the example of the last wrong answer, or why there is none.
    void exampleWanted(const bsql::ExampleSearch& search);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SchemaDiagram* schemaDiagram_ = nullptr;
    QLabel* questionCaption_ = nullptr;
    QPlainTextEdit* questionView_ = nullptr;
    QLabel* statementCaption_ = nullptr;
    QPlainTextEdit* statementEdit_ = nullptr;
    QLabel* messageCaption_ = nullptr;
    QPlainTextEdit* messageView_ = nullptr;
    QScrollBar* questionScrollBar_ = nullptr;
    QPlainTextEdit* executedStatementView_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QTimer* signalTimer_ = nullptr;
    QTimer* replayTimer_ = nullptr;
    void nameForScreenReaders();
    // Has a screen reader say text now (a message, a verdict, a new question).
    void announce(const QString& text);
    void diagramLabelClicked(int box, int index);
    void questionScrolled(int value);
    void endSignal();
    void replayStep();
    void setFlash(CaptionFlash flash);
    void setVerdict(const QString& verdict);
    void setStatementText(const QString& text);
    void placeCursor(int caret, int anchor);
    void showOutcome(const EnterOutcome& outcome);
    void fitMessageView();
    void layOut();
    void showPosition();
    // The notes an outcome brings: past the test's last question, how testing oneself went.
    void showNotes(const EnterOutcome& outcome);
    void keepStatementPlain(int position, int added);
    // Shift, Ctrl or Alt with Enter: a line break at the caret.
    void startNewLine();
    void showLatin1Note(const QString& outsideLatin1);
    // While a long statement runs, the boxes show it as it runs.
    void showRunning(const QString& statement, const QString& executed);
    // Looks for an example of a wrong answer on a thread of its own; the button offers it
    // once it is there.
    void startExampleSearch(const ExampleQuestion& question);
    void dropExample();

    struct ExampleJob;

    ExerciseSession& session_;
    const AppSettings& settings_;
    Prompts& prompts_;
    QPushButton* exampleButton_ = nullptr;
    QString masterPath_;
    QPointer<QThread> exampleThread_;
    std::shared_ptr<ExampleJob> exampleJob_;
    std::optional<ExampleSearch> example_;
    // The replay's Enter is answered at the box of its executed statement as the person's Enter
    // would be, so the replay never waits there.
    UnattendedPrompts replayPrompts_;
    std::unique_ptr<ExerciseStatementRunner> runner_;
    QLabel* verdictLabel_ = nullptr;   // the signal's meaning in a sign and a word
    QLabel* positionLabel_ = nullptr;  // "Question n of N", and in the test how many answered
    bool keepingPlain_ = false;        // the statement box is being put to plain text
    // A new line the student starts, or text the window puts in: its line breaks stay.
    bool keepingLineBreaks_ = false;
    int messageMinimum_ = 0;    // the message box's least height, two lines
    bool entering_ = false;     // an Enter is being handled (a message box may be open)
    bool enterQueued_ = false;  // replayTimer has pressed Enter and it has not been handled yet
};

}  // namespace bsql
