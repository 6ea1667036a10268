#pragma once

// The exercise window of a program on a fresh program directory, for the tests of the window and
// of its parts.

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "common/text_file.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program_fixture.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "results/results_window.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql::testing {

// A program directory with the master, the data source and a fresh working copy, and a program
// running on it.
class ExerciseWindowTest : public ProgramFixture {
protected:
    ExerciseWindowTest() : ProgramFixture(20240611) {}

    ExerciseWindow* start(int mode, const QString& categories = {}) {
        program->mainWindow()->startProgram(Mode(mode), categories);
        exercise = program->mainWindow()->exerciseWindow();
        // A short signal keeps the tests quick; the timer's path is the same.
        ui::signalTimer(exercise)->setInterval(20);
        return exercise;
    }

    SessionState& state() { return program->session.stateForTests(); }
    QStringList logLines() {
        return textfile::readLines(program->answerLog.path()).value_or(QStringList());
    }
    MainWindow* main() { return program->mainWindow(); }
    ResultsWindow* results() { return program->mainWindow()->resultsWindow(); }
    int bankIndex() { return state().questions.questionOrder[state().questionPosition]; }
    // A drawn name as a statement writes it: in brackets when it holds a blank.
    QString name(int vocabularySlot) {
        const QString n = state().displayNames[vocabularySlot];
        return n.contains(QLatin1Char(' ')) ? QLatin1Char('[') + n + QLatin1Char(']') : n;
    }
    QString text() { return ui::statementEdit(exercise)->toPlainText(); }
    QColor signal() { return ui::statementCaption(exercise)->palette().color(QPalette::Window); }

    void type(const QString& statement) {
        ui::statementEdit(exercise)->setPlainText(statement);
        ui::statementEdit(exercise)->moveCursor(QTextCursor::End);
    }
    void enter(const QString& statement) {
        type(statement);
        QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
    }

    // Moves to the first question from `from` on whose key asks for the given kind.
    int goToQuestion(const QString& kind, int from = 0) {
        const QuestionSet& set = state().questions;
        for (int p = from; p < set.questionCount; ++p) {
            if (recordFields(set.questionBank[set.questionOrder[p]]).value(3) == kind) {
                ui::questionScrollBar(exercise)->setValue(p);
                return p;
            }
        }
        ADD_FAILURE() << "no " << kind.toStdString() << " question";
        return -1;
    }

    QString modelAnswer() { return renderModelAnswer(bankIndex(), state().displayNames); }

    // The signal lasts a second; the ceiling is generous because qWaitFor returns as soon as the
    // timer stops, and a loaded machine may deliver it late.
    void waitForSignalEnd() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::signalTimer(exercise)->isActive(); }, 20000));
    }

    ExerciseWindow* exercise = nullptr;
};

}  // namespace bsql::testing
