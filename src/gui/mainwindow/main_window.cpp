#include "mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>

#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "program.h"
#include "questions/question_bank.h"
#include "schema/results_window.h"

namespace bsql {

namespace {

QAction* addItem(QMenu* menu, const QString& caption, Qt::Key key = Qt::Key_unknown,
                 bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    if (key != Qt::Key_unknown) item->setShortcut(QKeySequence(Qt::CTRL | key));
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

}  // namespace

MDIForm1::MDIForm1(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    setWindowTitle(QStringLiteral("Brenval's SQL (Central Tax Authority)"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    buildMenus();
    // The exercise window's design area (585 x 472) with room for the menu bar and the frame.
    resize(800, 600);
    // The menus' Ctrl keys win over the text boxes' own, as the menu bar promises them.
    qApp->installEventFilter(this);
}

MDIForm1::~MDIForm1() = default;

HelpWindow* MDIForm1::helpWindow() const {
    return help_;
}

void MDIForm1::buildMenus() {
    QMenuBar* bar = menuBar();

    menu1 = bar->addMenu(QStringLiteral("&File"));
    menu1a = addItem(menu1, QStringLiteral("&Type SQL statements"), Qt::Key_T, true, true);
    menu1b = addItem(menu1, QStringLiteral("&See current results"), Qt::Key_R, true);
    menu1c = addItem(menu1, QStringLiteral("&Update database"), Qt::Key_U, true);
    menu1->addSeparator();
    menu1d = addItem(menu1, QStringLiteral("E&xit"), Qt::Key_X);

    menu2 = bar->addMenu(QStringLiteral("&Options"));
    menu2a =
        addItem(menu2, QStringLiteral("Do &not accept spelling mistakes"), Qt::Key_N, true, true);
    menu2b = menu2->addMenu(QStringLiteral("Question order"));
    menu2ba = addItem(menu2b, QStringLiteral("Random"), Qt::Key_I, true);
    menu2bb = addItem(menu2b, QStringLiteral("Sequence"), Qt::Key_J, true);
    menu2c = menu2->addMenu(QStringLiteral("When correct SQL"));
    menu2ca = addItem(menu2c, QStringLiteral("Show green signal, don't clear SQL"), Qt::Key_unknown,
                      true);
    menu2cb = addItem(menu2c, QStringLiteral("Clear SQL"), Qt::Key_unknown, true);
    menu2cc =
        addItem(menu2c, QStringLiteral("Show results, dont clear SQL"), Qt::Key_unknown, true);
    menu2cd = addItem(menu2c, QStringLiteral("Show results, clear SQL"), Qt::Key_unknown, true);
    menu2->addSeparator();
    menu2d = addItem(menu2, QStringLiteral("Change program &mode"), Qt::Key_M);

    menu3 = bar->addMenu(QStringLiteral("&Help"));
    menu3a = addItem(menu3, QStringLiteral("&Help"), Qt::Key_H);
    menu3b = addItem(menu3, QStringLiteral("Home&page"), Qt::Key_P);
    menu3c = addItem(menu3, QStringLiteral("Re&ference"), Qt::Key_F);
    menu3->addSeparator();
    menu3d = addItem(menu3, QStringLiteral("&About"), Qt::Key_A);

    // The test commands arrive with the test administration.
    menu4 = bar->addMenu(QStringLiteral("Test"));
    menu4a = addItem(menu4, QStringLiteral("End test"));
    menu4b = addItem(menu4, QStringLiteral("Resume Test"));
    menu4c = addItem(menu4, QStringLiteral("Log out"));
    menu4d = addItem(menu4, QStringLiteral("Examine answers"));

    const std::pair<QAction*, void (MDIForm1::*)()> handlers[] = {
        {menu1a, &MDIForm1::menu1a_Click},   {menu1b, &MDIForm1::menu1b_Click},
        {menu1c, &MDIForm1::menu1c_Click},   {menu1d, &MDIForm1::menu1d_Click},
        {menu2a, &MDIForm1::menu2a_Click},   {menu2ba, &MDIForm1::menu2ba_Click},
        {menu2bb, &MDIForm1::menu2bb_Click}, {menu2ca, &MDIForm1::menu2ca_Click},
        {menu2cb, &MDIForm1::menu2cb_Click}, {menu2cc, &MDIForm1::menu2cc_Click},
        {menu2cd, &MDIForm1::menu2cd_Click}, {menu2d, &MDIForm1::menu2d_Click},
        {menu3a, &MDIForm1::menu3a_Click},   {menu3b, &MDIForm1::menu3b_Click},
        {menu3c, &MDIForm1::menu3c_Click},   {menu3d, &MDIForm1::menu3d_Click},
    };
    for (const auto& [item, handler] : handlers) {
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] {
            // Qt has already flipped the mark; the handlers set every mark themselves.
            if (item->isCheckable()) item->setChecked(!item->isChecked());
            // A Ctrl key reaches an item even inside a hidden or disabled menu; the menu's
            // state decides, as it does for a mouse.
            if (!reachable(item)) return;
            (this->*handler)();
        });
    }
}

bool MDIForm1::reachable(const QAction* item) {
    if (!item->isEnabled() || !item->isVisible()) return false;
    for (auto* menu = qobject_cast<QMenu*>(item->parent()); menu;
         menu = qobject_cast<QMenu*>(menu->parentWidget())) {
        if (!menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible()) return false;
    }
    return true;
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && (key->modifiers() & Qt::ControlModifier)) {
            const QKeySequence pressed(key->keyCombination());
            for (QAction* item : menuBar()->findChildren<QAction*>()) {
                if (!item->shortcut().isEmpty() && item->shortcut() == pressed && reachable(item)) {
                    // Not taken by the text box: the key goes on to the menu item.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::showChild(QWidget* child) {
    program_.ActiveChild = child;
    if (QMdiSubWindow* frame = Program::subWindowOf(child)) {
        frame->showMaximized();
        mdiArea_->setActiveSubWindow(frame);
    }
}

void MDIForm1::bringExerciseWindowToFront() {
    Form1* form1 = program_.exerciseWindow();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList())
        if (frame->widget() != form1) frame->hide();
    showChild(form1);
    menu1a->setChecked(true);
    menu1b->setChecked(false);
    menu1c->setChecked(false);
}

void MDIForm1::menu1a_Click() {
    if (QMdiSubWindow* frame = Program::subWindowOf(program_.ActiveChild)) frame->hide();
    Form1* form1 = program_.exerciseWindow();
    showChild(form1);
    menu1a->setChecked(true);
    menu1b->setChecked(false);
    menu1c->setChecked(false);
    program_.resultsWindow()->lblObs->setVisible(false);
}

void MDIForm1::menu1b_Click() {
    if (QMdiSubWindow* frame = Program::subWindowOf(program_.ActiveChild)) frame->hide();
    Form2* form2 = program_.resultsWindow();
    showChild(form2);
    menu1a->setChecked(false);
    menu1b->setChecked(true);
    menu1c->setChecked(false);
    // Only a SELECT gives rows; the notice says so when the statement is something else.
    if (Form1* form1 = program_.loadedExerciseWindow()) {
        const QString sql = form1->txtSQL->toPlainText();
        if (!sql.isEmpty() && !sql.startsWith(QStringLiteral("SELECT")))
            form2->lblObs->setVisible(true);
    }
}

void MDIForm1::menu1c_Click() {
    if (program_.updateDatabase) program_.updateDatabase();
}

void MDIForm1::menu1d_Click() {
    close();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    const PromptAnswer answer = program_.prompts.ask(
        {QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Exit"),
         PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No});
    if (answer != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // The run ends here, even with the help window still open.
    QCoreApplication::quit();
}

void MDIForm1::menu2aStatus(int value) {
    program_.state.UserOptions[0] = std::abs(value);
    menu2a->setChecked(value != 0);
}

void MDIForm1::menu2a_Click() {
    menu2aStatus(menu2a->isChecked() ? 0 : -1);
}

void MDIForm1::QuestionsShuffle() {
    bsql::QuestionsShuffle(program_.state.questions, program_.random);
    if (program_.state.ProgramMode == 3) program_.writeTestCode();
}

void MDIForm1::QuestionsUnSort() {
    bsql::QuestionsUnSort(program_.state.questions);
}

void MDIForm1::showCurrentQuestion() {
    // Before the first question of the very first set there is nothing at the position to show.
    const ProgramState& s = program_.state;
    if (s.QuestionPosition < 0 || s.QuestionPosition >= s.questions.QuestionCount) return;
    program_.exerciseWindow()->ShowQuestion();
}

void MDIForm1::menu2ba_Click() {
    menu2ba->setChecked(true);
    menu2bb->setChecked(false);
    QuestionsShuffle();
    showCurrentQuestion();
}

void MDIForm1::menu2bb_Click() {
    menu2ba->setChecked(false);
    menu2bb->setChecked(true);
    QuestionsUnSort();
    showCurrentQuestion();
}

void MDIForm1::chooseAction(int value) {
    QAction* const items[] = {menu2ca, menu2cb, menu2cc, menu2cd};
    for (int i = 0; i < 4; ++i) items[i]->setChecked(i + 1 == value);
    program_.state.UserOptions[2] = value;
}

void MDIForm1::menu2ca_Click() {
    chooseAction(1);
}
void MDIForm1::menu2cb_Click() {
    chooseAction(2);
}
void MDIForm1::menu2cc_Click() {
    chooseAction(3);
}
void MDIForm1::menu2cd_Click() {
    chooseAction(4);
}

void MDIForm1::menu2d_Click() {
    program_.showModeDialog(true);
}

void MDIForm1::menu3a_Click() {
    if (!help_) help_ = new HelpWindow(this);
    // Without its pages the help window has nothing to show, and says nothing either.
    if (!help_->hasContents()) return;
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MDIForm1::menu3b_Click() {
    if (program_.openUrl) program_.openUrl(QUrl(program_.settings.homepageUrl));
}

void MDIForm1::menu3c_Click() {
    if (program_.openUrl) program_.openUrl(QUrl(program_.settings.referenceUrl));
}

void MDIForm1::menu3d_Click() {
    auto* about = new frmAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

}  // namespace bsql
