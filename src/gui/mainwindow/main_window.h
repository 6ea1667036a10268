#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

namespace bsql {

class Program;
class HelpWindow;

// The main window: a frame for the exercise and results windows, the menus of an exercise set
// and its options.
class MDIForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIForm1(Program& program, QWidget* parent = nullptr);
    ~MDIForm1() override;

    QMenu* menu1 = nullptr;
    QAction* menu1a = nullptr;
    QAction* menu1b = nullptr;
    QAction* menu1c = nullptr;
    QAction* menu1d = nullptr;
    QMenu* menu2 = nullptr;
    QAction* menu2a = nullptr;
    QMenu* menu2b = nullptr;
    QAction* menu2ba = nullptr;
    QAction* menu2bb = nullptr;
    QMenu* menu2c = nullptr;
    QAction* menu2ca = nullptr;
    QAction* menu2cb = nullptr;
    QAction* menu2cc = nullptr;
    QAction* menu2cd = nullptr;
    QAction* menu2d = nullptr;
    QMenu* menu3 = nullptr;
    QAction* menu3a = nullptr;
    QAction* menu3b = nullptr;
    QAction* menu3c = nullptr;
    QAction* menu3d = nullptr;
    QMenu* menu4 = nullptr;
    QAction* menu4a = nullptr;
    QAction* menu4b = nullptr;
    QAction* menu4c = nullptr;
    QAction* menu4d = nullptr;

    QMdiArea* mdiArea() const { return mdiArea_; }

    void QuestionsShuffle();
    void QuestionsUnSort();
    void menu1a_Click();
    void menu1b_Click();
    void menu1c_Click();
    void menu1d_Click();
    // value -1 turns the spelling option on, 0 off.
    void menu2aStatus(int value);
    void menu2a_Click();
    void menu2ba_Click();
    void menu2bb_Click();
    void menu2ca_Click();
    void menu2cb_Click();
    void menu2cc_Click();
    void menu2cd_Click();
    void menu2d_Click();
    void menu3a_Click();
    void menu3b_Click();
    void menu3c_Click();
    void menu3d_Click();

    // Puts the exercise window in front at the start of an exercise set, whichever was in front.
    void bringExerciseWindowToFront();
    // Whether an item can be reached in the menus: it and every menu above it enabled and shown.
    static bool reachable(const QAction* item);

    HelpWindow* helpWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void showChild(QWidget* child);
    void chooseAction(int value);
    void showCurrentQuestion();

    Program& program_;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<HelpWindow> help_;
};

}  // namespace bsql
