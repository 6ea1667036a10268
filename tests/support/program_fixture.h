#pragma once

// A program on a fresh program directory, for the widget tests: the master, the data source and
// a working copy made by the real start-up, message boxes answered by a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include "common/random.h"
#include "dialogs/mode_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program/desktop_program.h"
#include "questions/question_bank.h"
#include "startup/startup.h"
#include "test_support.h"
#include "widgets/settings.h"
#include "window_parts.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace bsql::testing {

// Runs the application's event loop until it quits by itself (0) or the time is up (1).
inline int runUntilQuitOr(int milliseconds, const std::function<void()>& action) {
    QTimer::singleShot(0, qApp, action);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    limit.start(milliseconds);
    return QApplication::exec();
}

class ProgramFixture : public ::testing::Test {
protected:
    explicit ProgramFixture(std::uint64_t seed) : random(seed) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        copyMaster(dir, kMasterFileName);
        StartupContext context;
        context.directory = dir.path();
        context.prompts = &prompts;
        ASSERT_EQ(runStartup(context), StartupOutcome::Ready);
        // The teacher has already been told this run that the built-in password is in use, so
        // logging in shows no box; the login dialog's test covers that box.
        settings.test.builtInPasswordToldOnce = true;
        program =
            std::make_unique<DesktopProgram>(programFiles(dir.path()), prompts, random, settings);
    }

    void TearDown() override { program.reset(); }

    // Moves the exercise window to a SELECT question and gives a statement that runs there but
    // answers another question: every column of the diagram's first table.
    QString wrongSelectOnASelectQuestion(ExerciseWindow* exercise) {
        const QuestionSet& set = program->session.state().questions;
        for (int p = 0; p < set.questionCount; ++p) {
            if (recordFields(set.questionBank[set.questionOrder[p]]).value(3) ==
                QStringLiteral("SELECT")) {
                ui::questionScrollBar(exercise)->setValue(p);
                break;
            }
        }
        QString table = exercise->diagramCaption(0, 0).trimmed();
        if (table.contains(QLatin1Char(' '))) table = QLatin1Char('[') + table + QLatin1Char(']');
        return QStringLiteral("SELECT * FROM %1;").arg(table);
    }

    // The mode dialog as the program starts with it, or as the menu opens it.
    ModeDialog* showModeDialog(bool fromMenu) {
        return fromMenu ? program->mainWindow()->showModeDialog() : program->showModeDialog();
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    SeededRandom random;
    AppSettings settings;
    std::unique_ptr<DesktopProgram> program;
};

}  // namespace bsql::testing
