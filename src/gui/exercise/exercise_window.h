#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "database/working_database.h"
#include "flow/question_flow.h"
#include "schema/vocabulary.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QTimer;

namespace bsql {

class Program;
class StatementWatch;

// The exercise window: the schema diagram, the question, the statement box and the message box.
// Enter in the statement box normalises the statement and then runs and checks it (or, in the
// test, logs it and moves on).
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(Program& program, QWidget* parent = nullptr);
    ~Form1() override;

    QWidget* Picture1 = nullptr;
    QLabel* Label9 = nullptr;
    QPlainTextEdit* lstFraga = nullptr;
    QLabel* Label10 = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    QLabel* Label11 = nullptr;
    QPlainTextEdit* txtErrorMessage = nullptr;
    QScrollBar* scrQuestions = nullptr;
    QLineEdit* Text3 = nullptr;
    QPlainTextEdit* Text5 = nullptr;
    QLabel* lblVersion = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    std::array<std::vector<QLabel*>, 4> lbl;  // lbl[0] is lbl1: index 0 the table, 1.. columns
    std::vector<QLabel*> lblLeg;              // "Number", "Text", "Date", "Counter"

    // Where the answer log plugs in. Unset, nothing is written.
    struct AnswerLogHooks {
        // Enter in the test: the numbered question and the statement.
        std::function<void(const QString& question, const QString& statement)> testAnswer;
        // A verdict during an examination, after the points have been added.
        std::function<void(bool correct)> examinationEntry;
        // The examination has logged its last question: the sum line and the log window.
        std::function<void()> examinationEnd;
    };
    AnswerLogHooks answerLog;

    void ShowQuestion();
    void NextQuestion();
    void CheckAndRecord();
    void RecordAnswer(bool correct);
    void RunStatement();
    bool ExecuteStatement();
    void QuickView(const QString& saved);
    void NormaliseStatement();
    void setDiagramCaptions(const std::vector<DiagramCaption>& captions);
    // What Enter in the statement box does.
    void pressEnter();

    // Colours of the statement box caption: the resting colour and the two signals.
    static QColor restingColour();
    static QColor signalColour(Signal signal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildDiagram();
    void lblClick(int box, int index);
    void scrQuestionsChange(int value);
    void Timer1Tick();
    void Timer2Tick();
    void setSignal(Signal signal);
    void setStatementText(const QString& text);
    void runFailed(const DbError& error, bool stopped);
    void fitCaption(QLabel* label);

    Program& program_;
    StatementWatch* watch_ = nullptr;
    bool entering_ = false;     // an Enter is being handled (its message box may be open)
    bool enterQueued_ = false;  // Timer2 has pressed Enter and it has not been handled yet
};

}  // namespace bsql
