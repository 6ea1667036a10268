// Every text the windows show goes through the translation: with a pseudo-translation that
// wraps each text of the template in markers, no window shows a text of its own without them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTranslator>
#include <QXmlStreamReader>

#include "common/name_lists.h"
#include "common/text_file.h"
#include "dialogs/category_dialog.h"
#include "dialogs/download_dialog.h"
#include "dialogs/login_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "made_answer_files.h"
#include "mainwindow/about_box.h"
#include "mainwindow/classview_loader.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_window.h"
#include "program_fixture.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

const QString kOpen = QStringLiteral("\u27e6");
const QString kClose = QStringLiteral("\u27e7");

// The template's texts, each given back between the markers; so are Qt's own (the buttons of a
// message box), whose contexts start with a Q. A text missing from the template (written
// without a translation call, or in a way the template's tool cannot read) comes back as it is.
class PseudoTranslator : public QTranslator {
public:
    bool load(const QString& templatePath) {
        QFile file(templatePath);
        if (!file.open(QIODevice::ReadOnly)) return false;
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                known_.insert(context + QLatin1Char('\x1f') + sourceText(xml));
            }
        }
        return !xml.hasError() && !known_.isEmpty();
    }
    bool isEmpty() const override { return false; }

    // A source's text; a control character (the CR of a line break) stands in it as
    // <byte value="xd"/>.
    static QString sourceText(QXmlStreamReader& xml) {
        QString text;
        while (xml.readNext() != QXmlStreamReader::EndElement ||
               xml.name() != QLatin1String("source")) {
            if (xml.hasError()) return text;
            if (xml.isCharacters()) text += xml.text();
            if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
                text += QChar(
                    xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        }
        return text;
    }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        const QString ctx = QString::fromUtf8(context);
        const QString text = QString::fromUtf8(source);
        if (ctx.startsWith(QLatin1Char('Q')) || known_.contains(ctx + QLatin1Char('\x1f') + text))
            return kOpen + text + kClose;
        return {};
    }
    int size() const { return int(known_.size()); }

private:
    QSet<QString> known_;
};

bool marked(const QString& text) {
    return text.trimmed().isEmpty() || (text.contains(kOpen) && text.contains(kClose));
}

// The program's own texts a window shows without the markers, each with where it was found.
// The parts named in data show what the student typed or the database holds, not the program's
// words; the program's name is a name.
QStringList unmarkedTexts(QWidget* window, const QStringList& data = {}) {
    QStringList found;
    auto check = [&](const QString& where, const QString& text) {
        if (text == kApplicationTitle || marked(text)) return;
        found << where + QStringLiteral(": ") + text;
    };
    if (window->isWindow()) check(QStringLiteral("title"), window->windowTitle());
    auto checkActions = [&](auto&& self, const QList<QAction*>& actions) -> void {
        for (QAction* action : actions) {
            if (!action->isVisible() || action->isSeparator()) continue;
            check(QStringLiteral("menu"), action->text());
            if (QMenu* menu = action->menu()) self(self, menu->actions());
        }
    };
    if (auto* main = qobject_cast<QMainWindow*>(window))
        checkActions(checkActions, main->menuBar()->actions());
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(window) || qobject_cast<QMenu*>(part)) continue;
        const QString name = part->objectName();
        const QString where =
            name.isEmpty() ? QString::fromLatin1(part->metaObject()->className()) : name;
        check(where + QStringLiteral(" name"), part->accessibleName());
        if (data.contains(name)) continue;
        check(where + QStringLiteral(" description"), part->accessibleDescription());
        check(where + QStringLiteral(" tip"), part->toolTip());
        if (auto* label = qobject_cast<QLabel*>(part)) check(where, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(part)) check(where, button->text());
        if (auto* box = qobject_cast<QGroupBox*>(part)) check(where, box->title());
        if (auto* line = qobject_cast<QLineEdit*>(part))
            check(where + QStringLiteral(" placeholder"), line->placeholderText());
        if (auto* view = qobject_cast<QPlainTextEdit*>(part); view && view->isReadOnly())
            for (const QString& line : view->toPlainText().split(QLatin1Char('\n')))
                check(where, line);
    }
    return found;
}

class PseudoTranslationTest : public testing::ProgramFixture {
protected:
    PseudoTranslationTest() : ProgramFixture(20261213) {}

    void SetUp() override {
        ASSERT_TRUE(translator.load(QStringLiteral(BRENVALS_TRANSLATION_TEMPLATE)))
            << "the translation template is missing or empty: " BRENVALS_TRANSLATION_TEMPLATE;
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        // The windows are made after the translator is in place, as in the program.
        ProgramFixture::SetUp();
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        QCoreApplication::removeTranslator(&translator);
    }

    ExerciseWindow* start(int mode, const QString& categories = {}) {
        program->mainWindow()->startProgram(Mode(mode), categories);
        ExerciseWindow* exercise = program->mainWindow()->exerciseWindow();
        ui::signalTimer(exercise)->setInterval(20);
        return exercise;
    }

    PseudoTranslator translator;
};

#define EXPECT_ALL_MARKED(list) \
    EXPECT_TRUE((list).isEmpty()) << (list).join(QLatin1Char('\n')).toStdString()

// The drawn names of the diagram, the question and the statements are data.
const QStringList kExerciseData = {
    QStringLiteral("questionView"),          QStringLiteral("statementEdit"),
    QStringLiteral("executedStatementView"), QStringLiteral("tableLabel1"),
    QStringLiteral("tableLabel2"),           QStringLiteral("tableLabel3"),
    QStringLiteral("tableLabel4"),           QStringLiteral("schemaDiagram"),
};

QStringList exerciseData(ExerciseWindow* exercise) {
    QStringList data = kExerciseData;
    for (QLabel* label : exercise->findChildren<QLabel*>())
        if (label->objectName().startsWith(QLatin1String("columnLabel")))
            data << label->objectName();
    return data;
}

TEST_F(PseudoTranslationTest, TheTemplateHoldsTheProgramsTexts) {
    // A few texts from different corners: a menu, a checker message, a session's box, a dialog.
    for (const auto& [context, source] : std::initializer_list<std::pair<const char*, const char*>>{
             {"bsql::MainWindow", "E&xamine answers"},
             {"bsql::Checker", "2. Too many fields or wrong table!"},
             {"bsql::ExerciseSession", "Question %1 of %2"},
             {"bsql::LoginDialog", "Invalid Password, try again!"},
             {"bsql::MenuState", "&When correct answer"},
         }) {
        SCOPED_TRACE(source);
        EXPECT_EQ(QCoreApplication::translate(context, source),
                  kOpen + QString::fromUtf8(source) + kClose);
    }
}

class PseudoTranslationModeTest : public PseudoTranslationTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(PseudoTranslationModeTest, TheMainAndExerciseWindows) {
    const int mode = GetParam();
    ExerciseWindow* exercise = start(mode, mode == 1 ? QStringLiteral("0") : QString());
    EXPECT_ALL_MARKED(unmarkedTexts(program->mainWindow(), exerciseData(exercise)));
    // The diagram's labels say their type in the program's words.
    for (QLabel* label : exercise->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.startsWith(QLatin1String("columnLabel")) ||
            name.startsWith(QLatin1String("tableLabel"))) {
            EXPECT_TRUE(marked(label->accessibleName())) << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachMode, PseudoTranslationModeTest, ::testing::Values(0, 1, 2, 3));

TEST_F(PseudoTranslationTest, TheCheckersMessageAndTheResultsWindow) {
    ExerciseWindow* exercise = start(2);
    ui::statementEdit(exercise)->setPlainText(wrongSelectOnASelectQuestion(exercise));
    ui::statementEdit(exercise)->moveCursor(QTextCursor::End);
    QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
    ASSERT_FALSE(ui::messageView(exercise)->toPlainText().isEmpty());
    EXPECT_ALL_MARKED(unmarkedTexts(program->mainWindow(), exerciseData(exercise)));

    ResultsWindow* results = program->mainWindow()->resultsWindow();
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT 1 UNION SELECT 2"), nullptr));
    results->showSelectOnlyNotice(true);
    EXPECT_ALL_MARKED(unmarkedTexts(results, {QStringLiteral("grid")}));
}

TEST_F(PseudoTranslationTest, TheDialogsAndTheSmallWindows) {
    ModeDialog* modes = showModeDialog(false);
    ASSERT_TRUE(modes);
    EXPECT_ALL_MARKED(unmarkedTexts(modes));
    modes->close();

    testing::ScriptedPrompts quiet;
    CategoryDialog categories(quiet, [](Mode, const QString&) {});
    EXPECT_ALL_MARKED(unmarkedTexts(&categories));

    LoginDialog login(settings.test, quiet, [](bool) {});
    EXPECT_ALL_MARKED(unmarkedTexts(&login));

    SaveAnswersDialog save(quiet, dir.path(), [](const QString&) { return HandIn{}; });
    EXPECT_ALL_MARKED(unmarkedTexts(&save));

    AboutBox about;
    EXPECT_ALL_MARKED(unmarkedTexts(&about));

    AnswerLogWindow log;
    EXPECT_ALL_MARKED(unmarkedTexts(&log, {QStringLiteral("logView")}));

    // The help's pages are a document of their own; the window around them is the program's.
    HelpWindow help;
    EXPECT_ALL_MARKED(unmarkedTexts(&help, {QStringLiteral("browser")}));

    DownloadDialog download({}, dir.filePath(QStringLiteral("master.db")), quiet);
    EXPECT_ALL_MARKED(unmarkedTexts(&download));
}

// The class window module's progress dialog and window; the students' names, marks, answers and
// files are data.
TEST_F(PseudoTranslationTest, TheClassWindow) {
    QTemporaryDir folder;
    for (const char* name : {"Berg_Anna", "Holm_Per"})
        testing::copyAnswerFixture(QLatin1String(name),
                                   folder.filePath(QLatin1String(name) + QStringLiteral(".txt")));
    ASSERT_TRUE(textfile::writeWhole(folder.filePath(QStringLiteral("Damaged_File.txt")),
                                     QStringLiteral("not an answer file\r\n")));
    QString why;
    ClassView* view = loadClassView(&why);
    ASSERT_TRUE(view) << why.toStdString();
    testing::ScriptedPrompts quiet;
    ClassView::Request request;
    request.folder = folder.path();
    request.master = programFiles(dir.path()).master;
    request.timeLimitSeconds = 10;
    request.prompts = &quiet;
    QWidget* progress = view->examineClass(request);
    ASSERT_TRUE(progress);
    EXPECT_ALL_MARKED(unmarkedTexts(progress));
    QWidget* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("classWindow") && w->isVisible()) window = w;
            return window != nullptr;
        },
        60000));
    EXPECT_ALL_MARKED(
        unmarkedTexts(window, {QStringLiteral("classTable"), QStringLiteral("wrongAnswersView"),
                               QStringLiteral("unreadableView")}));
    window->close();
}

TEST_F(PseudoTranslationTest, TheBoxesTheProgramAsks) {
    start(0);
    // Leaving asks first; the question and its title are the program's. No: the program stays.
    prompts = testing::ScriptedPrompts({PromptAnswer::No});
    program->mainWindow()->close();
    ASSERT_FALSE(prompts.shown.empty());
    for (const PromptRequest& box : prompts.shown) {
        EXPECT_TRUE(marked(box.text)) << box.text.toStdString();
        EXPECT_TRUE(marked(box.title)) << box.title.toStdString();
    }
}

}  // namespace
}  // namespace bsql
