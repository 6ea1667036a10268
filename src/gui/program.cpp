#include "program.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "questions/question_bank.h"
#include "schema/results_window.h"
#include "schema/vocabulary.h"
#include "startup/mode_dialogs.h"

namespace bsql {

Program::Program(ProgramFiles files, Prompts& prompts, RandomSource& random, AppSettings settings)
    : prompts(prompts),
      random(random),
      files(std::move(files)),
      settings(std::move(settings)),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

Program::~Program() {
    delete mainWindow_.data();
}

MDIForm1* Program::mainWindow() {
    if (!mainWindow_) mainWindow_ = new MDIForm1(*this);
    return mainWindow_;
}

Form1* Program::loadedExerciseWindow() const {
    return form1_;
}
Form2* Program::loadedResultsWindow() const {
    return form2_;
}

QMdiSubWindow* Program::subWindowOf(QWidget* child) {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

namespace {

// A child window lives in a frameless frame of the main window, hidden until it is switched to.
void adopt(MDIForm1* main, QWidget* child) {
    QMdiSubWindow* frame = main->mdiArea()->addSubWindow(child, Qt::FramelessWindowHint);
    frame->hide();
}

}  // namespace

Form1* Program::exerciseWindow() {
    if (!form1_) {
        MDIForm1* main = mainWindow();
        form1_ = new Form1(*this);
        adopt(main, form1_);
        // Loading the exercise window loads the results window behind it.
        ActiveChild = form1_;
        main->menu1b_Click();
        main->menu1a_Click();
    }
    return form1_;
}

Form2* Program::resultsWindow() {
    if (!form2_) {
        form2_ = new Form2(*this);
        adopt(mainWindow(), form2_);
    }
    return form2_;
}

void Program::EnableMenus() {
    MDIForm1* main = mainWindow();
    for (QAction* item : {main->menu1a, main->menu1b, main->menu1c, main->menu2a,
                          main->menu2b->menuAction(), main->menu2c->menuAction()})
        item->setEnabled(true);
}

void Program::StartProgram(int mode, const QString& categories) {
    state.ProgramMode = mode;
    EnableMenus();
    MDIForm1* main = mainWindow();
    Form1* form1 = exerciseWindow();
    form1->setDiagramCaptions(DrawVocabulary(state.DisplayNames, state.SchemaNames, random));
    LoadQuestionBank(state.questions);
    ActiveChild = form1;
    if (mode == 3) {
        main->menu1b->setEnabled(false);
        main->menu1c->setEnabled(false);
    }
    form1->scrQuestions->hide();
    main->show();
    // The dialog that started the set has just gone; the keyboard belongs to the main window.
    main->raise();
    main->activateWindow();
    main->bringExerciseWindowToFront();
    main->menu2aStatus(-1);
    resultsWindow()->setConnection(files.dataSource);

    // The question scroll bar runs over the chosen questions; an empty choice leaves it at 0.
    auto selectQuestions = [&] {
        const int last = SelectQuestions(state.questions, mode, random);
        form1->scrQuestions->setMaximum(std::max(0, last));
    };

    switch (mode) {
        case 0:
            main->menu4->menuAction()->setVisible(false);
            main->menu2b->menuAction()->setVisible(false);
            main->menu2b->menuAction()->setEnabled(false);
            main->menu2c->setTitle(QStringLiteral("When correct SQL"));
            main->menu2cb->setText(QStringLiteral("Clear SQL"));
            main->menu2cd->setText(QStringLiteral("Show results, clear SQL"));
            form1->lstFraga->clear();
            main->menu2cc_Click();
            break;
        case 1:
        case 2:
            main->menu2b->menuAction()->setVisible(true);
            main->menu2b->menuAction()->setEnabled(true);
            main->menu2c->setTitle(QStringLiteral("When correct answer"));
            main->menu2cb->setText(QStringLiteral("Clear SQL, next question"));
            main->menu2cd->setText(QStringLiteral("Show results, clear SQL, next question"));
            main->menu4->menuAction()->setVisible(false);
            form1->scrQuestions->show();
            if (mode == 2) {
                main->menu2ba_Click();
            } else {
                state.questions.ChosenCategories = categories;
                main->menu2bb_Click();
            }
            main->menu2cb_Click();
            selectQuestions();
            state.QuestionPosition = -1;
            if (mode == 2) main->QuestionsShuffle();
            form1->NextQuestion();
            break;
        case 3:
            main->menu1b->setEnabled(false);
            main->menu1c->setEnabled(false);
            // Nothing turns the options on again: the test is left only by ending the program.
            main->menu2->menuAction()->setEnabled(false);
            form1->scrQuestions->show();
            WriteAnswerLogHeader(QString());
            selectQuestions();
            main->menu2ba_Click();
            main->menu2cb_Click();
            state.QuestionPosition = -1;
            form1->NextQuestion();
            break;
        default:
            break;
    }
}

frmStartUp1* Program::showModeDialog(bool fromMenu) {
    auto* dialog = new frmStartUp1(*this, fromMenu ? mainWindow() : nullptr);
    // The test can be chosen only when the program starts.
    if (fromMenu) dialog->Option1[3]->setEnabled(false);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

// The test's answer log (the drawn names, then the test code the shuffle makes) is written by
// the log writer that comes with the test administration; until then these leave no trace.
void Program::WriteAnswerLogHeader(const QString&) {}
void Program::writeTestCode() {}

}  // namespace bsql
