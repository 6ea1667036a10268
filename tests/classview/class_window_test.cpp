#include "class_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <future>
#include <map>

#include "class_marking.h"
#include "common/text_file.h"
#include "hostile_files.h"
#include "made_answer_files.h"
#include "marking/class_results.h"
#include "test_support.h"

namespace bsql::classview {
namespace {

using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::fixtureLog;
using bsql::testing::ScriptedPrompts;

// Whether the cell shows whole where the teacher looks: some view of the class's rows has it
// inside its frame, and nothing lies over it.
bool cellShown(QWidget* window, const QAbstractItemModel* model, int row, int column) {
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (view->model() != model || !view->isVisible() || view->isColumnHidden(column)) continue;
        const QRect cell = view->visualRect(model->index(row, column)).adjusted(1, 1, -2, -2);
        if (cell.isEmpty()) continue;
        bool whole = true;
        for (const QPoint corner : {cell.topLeft(), cell.bottomRight()})
            whole &= view->viewport()->rect().contains(corner) &&
                     window->childAt(view->viewport()->mapTo(window, corner)) == view->viewport();
        if (whole) return true;
    }
    return false;
}

// The same for the heading of a column.
bool headingShown(QWidget* window, const QAbstractItemModel* model, int column) {
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (view->model() != model || !view->isVisible() || view->isColumnHidden(column)) continue;
        QHeaderView* header = view->horizontalHeader();
        const QRect heading = QRect(header->sectionViewportPosition(column), 0,
                                    header->sectionSize(column), header->height())
                                  .adjusted(1, 1, -2, -2);
        bool whole = true;
        for (const QPoint corner : {heading.topLeft(), heading.bottomRight()})
            whole &=
                header->viewport()->rect().contains(corner) &&
                window->childAt(header->viewport()->mapTo(window, corner)) == header->viewport();
        if (whole) return true;
    }
    return false;
}

// The labels a chart has drawn (a label too long for its place is cut short with dots).
QStringList chartLabels(QChartView* view) {
    QStringList labels;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            labels << text->toPlainText();
    return labels;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A class folder: the four Latin-1 fixtures (one under a name with a comma and quotes, as the
// summary must quote it), a student who got nearly everything wrong (a total of one digit, which
// sorts wrongly as text), and a damaged file.
class ClassWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const auto& fixture : answerFixtures()) {
            const QString name = fixture.name == QLatin1String("Ek_Sara")
                                     ? QStringLiteral("Ek, \"Sara\".txt")
                                     : fixture.name + QStringLiteral(".txt");
            copyAnswerFixture(fixture.name, folder.filePath(name));
        }
        low = bsql::testing::makeAnswerFile(folder.filePath(QStringLiteral("Nyberg_Ola.txt")), 7,
                                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        ASSERT_LT(low.scored, 10);
        ASSERT_TRUE(textfile::writeWhole(folder.filePath(QStringLiteral("Damaged_File.txt")),
                                         QStringLiteral("not an answer file\r\n")));
        files = marking::answerFilesIn(folder.path());
        ASSERT_EQ(files.size(), 6);
        QString why;
        job.master = marking::readMasterImage(bsql::testing::masterPath(), &why).value();
        job.timeLimitSeconds = 10;
    }

    // Marks the folder as the class window's thread does, waiting for it.
    marking::ClassResults markOnThread(bool cancelAtOnce) {
        ClassMarking marking(files, job);
        bool finished = false;
        std::vector<int> progress;
        QObject::connect(&marking, &ClassMarking::progressed,
                         [&](int done, int) { progress.push_back(done); });
        QObject::connect(&marking, &ClassMarking::finished, [&] { finished = true; });
        if (cancelAtOnce) marking.cancel();
        marking.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
        // Every file reported once, in order, before the end.
        for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], int(i + 1));
        EXPECT_EQ(progress.size(),
                  marking.results().students.size() + marking.results().unreadable.size());
        return marking.results();
    }

    QString cellText(ClassWindow& window, int row, int column) {
        auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
        return table->model()->index(row, column).data().toString();
    }

    QTemporaryDir folder;
    bsql::testing::MadeAnswerFile low;
    QStringList files;
    marking::GradeJob job;
    ScriptedPrompts prompts;
};

// The table shows what markClass gives (and so grade): a row per student with the points of
// each position (an empty cell for no answer), the total and the per cent; the damaged file is
// listed with its reason and marks nobody.
TEST_F(ClassWindowTest, TheTableHoldsTheMarksOfEveryStudent) {
    const marking::ClassResults expected = marking::markClass(files, job);
    const marking::ClassResults results = markOnThread(false);
    ASSERT_FALSE(results.cancelled);
    ClassWindow window(results, prompts, {});
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    ASSERT_TRUE(table);
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 5);
    ASSERT_EQ(int(expected.students.size()), 5);
    ASSERT_EQ(model->columnCount(), 1 + answerlog::kTestQuestions + 2);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = cellText(window, row, ClassWindow::kNameColumn);
        const auto student =
            std::find_if(expected.students.begin(), expected.students.end(),
                         [&](const marking::StudentResult& s) { return s.name == name; });
        ASSERT_NE(student, expected.students.end()) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        for (int p = 0; p < answerlog::kTestQuestions; ++p) {
            const auto& points = student->points[std::size_t(p)];
            EXPECT_EQ(cellText(window, row, ClassWindow::kFirstPositionColumn + p),
                      points ? QString::number(*points) : QString());
        }
        EXPECT_EQ(cellText(window, row, window.totalColumn()),
                  QStringLiteral("%1 of %2").arg(student->scored).arg(student->possible));
        EXPECT_EQ(cellText(window, row, window.percentColumn()),
                  QStringLiteral("%1 %").arg(student->percent(), 0, 'f', 1));
    }
    // The fixtures' totals, as their logs were reasoned out by hand.
    for (const auto& fixture : answerFixtures()) {
        const auto student = std::find_if(
            results.students.begin(), results.students.end(),
            // By the file's own name: the folder's random name may hold the letters too.
            [&](const marking::StudentResult& s) {
                return s.name.startsWith(fixture.name.left(2));
            });
        ASSERT_NE(student, results.students.end());
        EXPECT_EQ(student->scored, fixture.scored) << fixture.name.toStdString();
    }
    // A question left without an answer is an empty cell, not a 0.
    bool emptyCell = false;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int p = 0; p < answerlog::kTestQuestions; ++p)
            emptyCell |= cellText(window, row, ClassWindow::kFirstPositionColumn + p).isEmpty();
    EXPECT_EQ(emptyCell, std::any_of(expected.students.begin(), expected.students.end(),
                                     [](const marking::StudentResult& s) {
                                         return std::any_of(s.points.begin(), s.points.end(),
                                                            [](auto p) { return !p; });
                                     }));

    auto* unreadable = window.findChild<QTreeWidget*>(QStringLiteral("unreadableView"));
    ASSERT_TRUE(unreadable);
    ASSERT_EQ(unreadable->topLevelItemCount(), 1);
    EXPECT_TRUE(unreadable->topLevelItem(0)->text(0).endsWith(QStringLiteral("Damaged_File.txt")));
    EXPECT_EQ(unreadable->topLevelItem(0)->text(1), expected.unreadable[0].reason);
    EXPECT_FALSE(unreadable->topLevelItem(0)->text(1).isEmpty());

    auto* wrong = window.findChild<QTreeWidget*>(QStringLiteral("wrongAnswersView"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->topLevelItemCount(), int(expected.wrongAnswers.size()));
    for (const char* chart : {"positionChart", "questionChart", "histogramChart"})
        EXPECT_TRUE(window.findChild<QWidget*>(QLatin1String(chart))) << chart;
}

// Sorting by the total or the per cent orders the numbers as numbers ("5 of 29" before "15 of
// 29"), both ways; an empty cell sorts below a 0.
TEST_F(ClassWindowTest, ColumnsSortAsNumbers) {
    ClassWindow window(marking::markClass(files, job), prompts, {});
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    QAbstractItemModel* model = table->model();
    for (int column : {window.totalColumn(), window.percentColumn()}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            table->sortByColumn(column, order);
            std::vector<double> shown;
            for (int row = 0; row < model->rowCount(); ++row)
                shown.push_back(QString(cellText(window, row, column))
                                    .section(QLatin1Char(' '), 0, 0)
                                    .toDouble());
            SCOPED_TRACE(column);
            if (order == Qt::AscendingOrder) {
                EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
                EXPECT_EQ(cellText(window, 0, ClassWindow::kNameColumn),
                          QStringLiteral("Nyberg_Ola"));
            } else {
                EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
                EXPECT_EQ(cellText(window, 0, ClassWindow::kNameColumn),
                          QStringLiteral("Holm_Per"));
            }
        }
    }
    // By a position: the marks in order, the empty cells (no answer) first when ascending.
    for (int p = 0; p < answerlog::kTestQuestions; ++p) {
        const int column = ClassWindow::kFirstPositionColumn + p;
        table->sortByColumn(column, Qt::AscendingOrder);
        std::vector<double> shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = cellText(window, row, column);
            shown.push_back(text.isEmpty() ? -1 : text.toDouble());
        }
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "position " << p + 1;
    }
}

// At any text size (the ctest entry gui_class_window_large_font runs this at 150 %): the window
// opens with every student of a small class in view, and the total and the per cent of every
// row in view stay in view, in a small window too, while the points scroll sideways; a cell
// reached with the keyboard is never under them; a click on their headings sorts the table, a
// double click on them opens the row's log. The
// charts show every label and title whole (a chart larger than its place scrolls).
TEST_F(ClassWindowTest, EveryLabelAndTheTotalsShowWhole) {
    const marking::ClassResults results = marking::markClass(files, job);
    QStringList opened;
    ClassWindow window(results, prompts,
                       [&](const QString& name, const QString&) { opened << name; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 5);
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "narrow" : "as it opens");
        if (narrow) window.resize(600, 520);
        QApplication::processEvents();
        for (int column : {window.totalColumn(), window.percentColumn()})
            EXPECT_TRUE(headingShown(&window, model, column)) << "column " << column;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (narrow && !cellShown(&window, model, row, ClassWindow::kNameColumn)) continue;
            EXPECT_TRUE(cellShown(&window, model, row, ClassWindow::kNameColumn)) << row;
            EXPECT_TRUE(cellShown(&window, model, row, window.totalColumn())) << row;
            EXPECT_TRUE(cellShown(&window, model, row, window.percentColumn())) << row;
        }
    }
    // The last question, reached from the keyboard, comes out from under the totals.
    table->setFocus();
    const int last = ClassWindow::kFirstPositionColumn + answerlog::kTestQuestions - 1;
    table->setCurrentIndex(model->index(0, last));
    QApplication::processEvents();
    EXPECT_TRUE(cellShown(&window, model, 0, last));
    EXPECT_TRUE(cellShown(&window, model, 0, window.totalColumn()));
    // A click on the pinned heading of the total sorts by it, both ways.
    auto* pinned = window.findChild<QTableView*>(QStringLiteral("classTotals"));
    ASSERT_TRUE(pinned);
    ASSERT_TRUE(pinned->isVisible());
    QHeaderView* pinnedHeader = pinned->horizontalHeader();
    const QPoint total(pinnedHeader->sectionViewportPosition(window.totalColumn()) + 4,
                       pinnedHeader->height() / 2);
    QTest::mouseClick(pinnedHeader->viewport(), Qt::LeftButton, {}, total);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), window.totalColumn());
    const QString firstName = cellText(window, 0, ClassWindow::kNameColumn);
    QTest::mouseClick(pinnedHeader->viewport(), Qt::LeftButton, {}, total);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), window.totalColumn());
    EXPECT_NE(cellText(window, 0, ClassWindow::kNameColumn), firstName);
    EXPECT_EQ(pinnedHeader->sortIndicatorOrder(), table->horizontalHeader()->sortIndicatorOrder());
    // A double click on a row's total opens that student's log, as on the table.
    const QPoint second = pinned->visualRect(model->index(1, window.totalColumn())).center();
    QTest::mouseClick(pinned->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(pinned->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(opened, QStringList{cellText(window, 1, ClassWindow::kNameColumn)});
    EXPECT_EQ(table->currentIndex().row(), 1);

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs"));
    struct Chart {
        const char* name;
        QStringList labels;  // the axes' titles and every bar's label
    };
    std::vector<Chart> charts = {{"positionChart", {"Students right", "Question of the test"}},
                                 {"questionChart", {"Students right", "Bank question (slot)"}},
                                 {"histogramChart", {"Students", "Total, per cent of the points"}}};
    for (int p = 1; p <= answerlog::kTestQuestions; ++p) charts[0].labels << QString::number(p);
    for (const marking::QuestionShare& share : results.questions)
        charts[1].labels << QString::number(share.bankIndex);
    for (int b = 0; b < marking::kHistogramBands; ++b)
        charts[2].labels << QStringLiteral("%1-%2 %")
                                .arg(marking::histogramBandRange(b).from)
                                .arg(marking::histogramBandRange(b).to);
    // Slots of two digits among them: those were the first to be cut short.
    ASSERT_TRUE(std::any_of(results.questions.begin(), results.questions.end(),
                            [](const marking::QuestionShare& q) { return q.bankIndex >= 10; }));
    for (const Chart& chart : charts) {
        SCOPED_TRACE(chart.name);
        auto* view = window.findChild<QChartView*>(QLatin1String(chart.name));
        ASSERT_TRUE(view);
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->widget(t)->isAncestorOf(view)) tabs->setCurrentIndex(t);
        QApplication::processEvents();
        const QStringList labels = chartLabels(view);
        for (const QString& label : chart.labels)
            EXPECT_TRUE(labels.contains(label))
                << label.toStdString() << " in " << labels.join(' ').toStdString();
        for (const QString& label : labels)
            EXPECT_FALSE(label.endsWith(QStringLiteral("...")) || label.contains(QChar(0x2026)))
                << label.toStdString();
    }
}

// Enter on a row (or a double click) opens that student's log, whatever the order on screen:
// the log is the examination log byte for byte.
TEST_F(ClassWindowTest, ARowOpensTheStudentsLog) {
    QString openedName, openedLog;
    int opened = 0;
    ClassWindow window(marking::markClass(files, job), prompts,
                       [&](const QString& name, const QString& log) {
                           ++opened;
                           openedName = name;
                           openedLog = log;
                       });
    window.show();
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    table->sortByColumn(window.totalColumn(), Qt::DescendingOrder);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 0));
    ASSERT_EQ(cellText(window, 1, ClassWindow::kNameColumn), QStringLiteral("Berg_Anna"));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(openedName, QStringLiteral("Berg_Anna"));
    EXPECT_EQ(textfile::encode(openedLog), fixtureLog(QStringLiteral("Berg_Anna")));

    const QModelIndex last = table->model()->index(4, 2);
    const QRect cell = table->visualRect(last);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(openedName, QStringLiteral("Nyberg_Ola"));
}

// The CSV the window exports is what grade --per-question prints for the same files, byte for
// byte (the file with a comma and quotes in its name quoted as grade quotes it): after the file,
// scored and possible, the points of each question as the table shows them.
TEST_F(ClassWindowTest, TheCsvExportIsWhatGradePrints) {
    ClassWindow window(markOnThread(false), prompts, {});
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("class.csv"));
    ASSERT_TRUE(window.exportCsv(csv));
    const auto run = bsql::testing::runIsolated(
        QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli"),
        QStringList{QStringLiteral("grade"), QStringLiteral("--master"),
                    bsql::testing::masterPath(), QStringLiteral("--per-question")} +
            files);
    EXPECT_EQ(run.exitCode, 1) << "the damaged file is reported";
    ASSERT_TRUE(run.out.contains("\"")) << run.out.toStdString();
    EXPECT_EQ(readBytes(csv), run.out);

    // Row by row, the columns of the table: a student's points where the table has them, an
    // empty field where its cell is empty.
    const QStringList lines =
        QString::fromUtf8(readBytes(csv)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("file,scored,possible,q1,q2,")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",q14")));
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString name = cellText(window, row, ClassWindow::kNameColumn);
        SCOPED_TRACE(name.toStdString());
        // The file's field, quoted when it holds a comma or a quote, ends in the name and .txt.
        const QString quoted = QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.contains(QLatin1Char('/') + quoted + QStringLiteral(".txt"));
        });
        ASSERT_NE(line, lines.end());
        QString rest = line->mid(line->lastIndexOf(QStringLiteral(".txt")) + 4);
        if (rest.startsWith(QLatin1Char('"'))) rest.remove(0, 1);
        ASSERT_TRUE(rest.startsWith(QLatin1Char(','))) << line->toStdString();
        const QStringList numbers = rest.mid(1).split(QLatin1Char(','));
        ASSERT_EQ(numbers.size(), 2 + answerlog::kTestQuestions) << line->toStdString();
        EXPECT_EQ(numbers[0] + QStringLiteral(" of ") + numbers[1],
                  cellText(window, row, window.totalColumn()));
        for (int p = 0; p < answerlog::kTestQuestions; ++p)
            EXPECT_EQ(numbers[2 + p], cellText(window, row, ClassWindow::kFirstPositionColumn + p))
                << "question " << p + 1;
    }

    const QString html = out.filePath(QStringLiteral("class.html"));
    ASSERT_TRUE(window.exportHtml(html));
    EXPECT_TRUE(readBytes(html).contains("Nyberg_Ola"));
    EXPECT_TRUE(prompts.shown.empty());

    // A file that cannot be written is told in a message box, and nothing is left half-written.
    prompts = ScriptedPrompts({PromptAnswer::Ok, PromptAnswer::Ok});
    const QString nowhere = out.filePath(QStringLiteral("no/such/folder/class.csv"));
    EXPECT_FALSE(window.exportCsv(nowhere));
    EXPECT_FALSE(window.exportHtml(nowhere));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("could not be written")));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Both exports take the place of a link of the name chosen, of any kind: the link is replaced,
// what it led to is left as it was (a dangling link's target is not made, a folder gets
// nothing), as grade's outputs do.
TEST_F(ClassWindowTest, BothExportsReplaceALinkOfEveryKind) {
    ClassWindow window(markOnThread(false), prompts, {});
    enum class Link { ToFile, Dangling, ToFolder };
    const std::pair<const char*, Link> links[] = {{"a link to a file", Link::ToFile},
                                                  {"a dangling link", Link::Dangling},
                                                  {"a link to a folder", Link::ToFolder}};
    for (const bool csv : {true, false}) {
        for (const auto& [name, kind] : links) {
            SCOPED_TRACE(std::string(csv ? "CSV over " : "HTML over ") + name);
            QTemporaryDir out;
            const QString target = out.filePath(QStringLiteral("target"));
            if (kind == Link::ToFile) {
                ASSERT_TRUE(textfile::writeWhole(target, QStringLiteral("keep me\r\n")));
            }
            if (kind == Link::ToFolder) {
                ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("target")));
            }
            const QString path =
                out.filePath(csv ? QStringLiteral("class.csv") : QStringLiteral("class.html"));
            ASSERT_TRUE(QFile::link(target, path));
            ASSERT_TRUE(csv ? window.exportCsv(path) : window.exportHtml(path));
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(readBytes(path).startsWith(csv ? QByteArray("file,scored,possible")
                                                       : QByteArray("<!DOCTYPE html>")));
            if (kind == Link::ToFile) {
                EXPECT_EQ(readBytes(target), QByteArray("keep me\r\n"));
            }
            if (kind == Link::Dangling) {
                EXPECT_FALSE(QFileInfo::exists(target));
            }
            if (kind == Link::ToFolder) {
                EXPECT_TRUE(QDir(target).isEmpty());
            }
        }
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// The export buttons ask where, beside the class's files to begin with, and write there.
TEST_F(ClassWindowTest, TheExportButtonsAskWhereAndWrite) {
    const marking::ClassResults results = marking::markClass(files, job);
    ClassWindow window(results, prompts, {});
    window.show();
    QTemporaryDir out;
    struct Case {
        const char* button;
        const char* file;
        const char* offered;
    };
    const Case cases[] = {{"exportCsvButton", "marks.csv", "class.csv"},
                          {"exportHtmlButton", "report.html", "class.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        window.findChild<QPushButton*>(QLatin1String(c.button))->click();
        auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("exportDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(dialog->selectedFiles().value(0),
                  QDir(folder.path()).filePath(QLatin1String(c.offered)));
        const QString path = out.filePath(QLatin1String(c.file));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
        if (QLatin1String(c.file).endsWith(QLatin1String(".csv")))
            EXPECT_EQ(readBytes(path),
                      marking::gradeCsv(results, marking::SummaryColumns::PointsPerQuestion));
        else
            EXPECT_TRUE(readBytes(path).startsWith("<!DOCTYPE html>"))
                << readBytes(path).left(40).toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// The keys a teacher expects: Esc closes the window from wherever the focus is, Alt+C is Close,
// each export has a letter of its own, and no two controls share one.
TEST_F(ClassWindowTest, EscAndTheAccessKeysDoWhatATeacherExpects) {
    const marking::ClassResults results = marking::markClass(files, job);
    struct Case {
        const char* name;
        const char* focus;  // the part that has the focus
        QKeyCombination key;
        const char* dialog;  // the export dialog's title, or null where the window closes
    };
    const Case cases[] = {
        {"Esc in the table", "classTable", Qt::Key_Escape, nullptr},
        {"Esc in a tab's list", "wrongAnswersView", Qt::Key_Escape, nullptr},
        {"Esc on a button", "exportHtmlButton", Qt::Key_Escape, nullptr},
        {"Alt+C", "classTable", Qt::AltModifier | Qt::Key_C, nullptr},
        {"Alt+E", "classTable", Qt::AltModifier | Qt::Key_E, "Export CSV"},
        {"Alt+H", "classTable", Qt::AltModifier | Qt::Key_H, "Export HTML report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassWindow window(results, prompts, {});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs"));
        auto* part = window.findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_TRUE(part);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(part) || tabs->widget(i) == part)
                tabs->setCurrentIndex(i);
        part->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return part->hasFocus(); }, 5000));
        QTest::keyClick(part, c.key.key(), c.key.keyboardModifiers());
        // A button's access key clicks it a moment later.
        if (!c.dialog) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
            continue;
        }
        QFileDialog* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dialog = window.findChild<QFileDialog*>(QStringLiteral("exportDialog")); },
            5000));
        EXPECT_TRUE(window.isVisible());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.dialog));
        dialog->reject();
    }

    ClassWindow window(results, prompts, {});
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs"));
    QStringList captions;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        captions << button->text();
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    QMap<QChar, QString> keys;
    for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= caption.size()) continue;
        const QChar key = caption.at(at + 1).toLower();
        EXPECT_FALSE(keys.contains(key))
            << caption.toStdString() << " and " << keys.value(key).toStdString();
        keys.insert(key, caption);
    }
    EXPECT_EQ(keys.value(QLatin1Char('c')), QStringLiteral("&Close"));
}

// Cancel stops the thread after the file it is marking: the first file is marked as a whole
// run marks it, the window says the marking was stopped.
TEST_F(ClassWindowTest, CancelStopsAfterTheFileBeingMarked) {
    const marking::ClassResults whole = marking::markClass(files, job);
    const marking::ClassResults results = markOnThread(true);
    EXPECT_TRUE(results.cancelled);
    EXPECT_EQ(results.files, 1);
    ASSERT_EQ(results.students.size(), 1u);
    EXPECT_EQ(results.students[0].log, whole.students[0].log);
    ClassWindow window(results, prompts, {});
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("classTable"))->model()->rowCount(), 1);
    auto* summary = window.findChild<QLabel*>(QStringLiteral("classSummary"));
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("stopped")))
        << summary->text().toStdString();
}

// The progress dialog as "Examine class..." shows it: its bar counts the files, its Cancel stops
// the marking long before a large class is through, and the results come with the stop said.
TEST_F(ClassWindowTest, CancelInTheProgressDialogStopsTheMarking) {
    QTemporaryDir large;
    for (int i = 0; i < 200; ++i)
        copyAnswerFixture(
            QStringLiteral("Holm_Per"),
            large.filePath(QStringLiteral("Student_%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    const QStringList many = marking::answerFilesIn(large.path());
    ASSERT_EQ(many.size(), 200);

    // As the teacher stops it: the Cancel button, or Esc.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        std::optional<marking::ClassResults> results;
        QPointer<QProgressDialog> progress =
            markWithProgress(large.path(), many, job, nullptr,
                             [&](const marking::ClassResults& marked) { results = marked; });
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->maximum(), 200);
        EXPECT_TRUE(progress->labelText().contains(QDir::toNativeSeparators(large.path())));
        if (escape) {
            QTest::keyClick(progress, Qt::Key_Escape);
        } else {
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_TRUE(cancel);
            cancel->click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return results.has_value(); }, 60000));
        EXPECT_TRUE(results->cancelled);
        EXPECT_LT(results->students.size(), 200u);
        EXPECT_EQ(results->files, int(results->students.size()));
        // The dialog has closed and gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 5000));
    }
}

// A class folder holding files that are no files (a link to a named pipe first of all): each is
// listed as not marked with what it is, the others are marked, and a Cancel ends the marking
// at once. Nothing waits on the pipe, so the bar moves and the window can go.
TEST_F(ClassWindowTest, FilesThatAreNoFilesNeitherHoldUpTheMarkingNorItsCancel) {
    using bsql::testing::Hostile;
    for (const auto& c : bsql::testing::hostileFiles()) {
        // Named to come first in the folder, before every student.
        const QString path = folder.filePath(
            QStringLiteral("A_%1.txt").arg(QString::fromLatin1(c.name).replace('/', '_')));
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
    }
    const QStringList all = marking::answerFilesIn(folder.path());
    // The list holds every one of them, a pipe or a folder in its own name too, so that each is
    // named among the files not marked.
    for (const auto& c : bsql::testing::hostileFiles())
        ASSERT_TRUE(all.contains(folder.filePath(
            QStringLiteral("A_%1.txt").arg(QString::fromLatin1(c.name).replace('/', '_')))))
            << c.name;

    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "to the end");
        std::optional<marking::ClassResults> results;
        QPointer<QProgressDialog> progress =
            markWithProgress(folder.path(), all, job, nullptr,
                             [&](const marking::ClassResults& marked) { results = marked; });
        ASSERT_TRUE(progress);
        if (cancel) progress->findChild<QPushButton*>()->click();
        // A guard only: the marking that waits on the pipe is let go, so that the test ends.
        if (!QTest::qWaitFor([&] { return results.has_value(); }, 60000)) {
            ADD_FAILURE() << "the marking waited on a named pipe";
            while (!results) {
                bsql::testing::releaseFifosIn(folder.path());
                QTest::qWait(100);
            }
        }
        EXPECT_EQ(results->cancelled, cancel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 5000));
        if (cancel) {
            EXPECT_LT(results->files, int(all.size()));
            continue;
        }
        EXPECT_EQ(results->students.size(), files.size() - 1);  // the damaged file is not marked
        EXPECT_EQ(results->unreadable.size(), all.size() - files.size() + 1);
        std::map<QString, QString> notMarked;
        for (const marking::UnreadableFile& file : results->unreadable)
            notMarked[QFileInfo(file.file).fileName()] = file.reason;
        for (const auto& [name, says] : std::vector<std::pair<QString, QString>>{
                 {"A_named pipe.txt", "it is a named pipe (FIFO), not a file"},
                 {"A_link to a named pipe.txt", "it is a named pipe (FIFO), not a file"},
                 {"A__dev_zero.txt", "it is a device, not a file"},
                 {"A_sparse 300 MB file.txt", "it is larger than 1 MB"},
                 {"A_folder.txt", "it is a folder, not a file"}}) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(notMarked.count(name), 1u);
            EXPECT_TRUE(notMarked[name].contains(says)) << notMarked[name].toStdString();
        }
    }
}

// The marking that goes with its window (the window closed, the program ended) stops at once,
// a statement being replayed included, rather than holding the window up until it is done.
TEST_F(ClassWindowTest, TheMarkingThatGoesStopsAStatementBeingReplayed) {
    // Only words the normaliser knows, so that the statement runs: the company table joined
    // with the salary table six times, some 24 billion rows.
    SeededRandom random(41);
    NameList display, schema;
    drawVocabulary(display, schema, random);
    QStringList tables{display[0]};
    for (int i = 0; i < 6; ++i) tables << display[3];
    const QString endless =
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(display[2], tables.join(QLatin1Char(',')));
    QTemporaryDir slowFolder;
    const QString slow =
        bsql::testing::makeAnswerFile(slowFolder.filePath("Slow_Sam.txt"), 41, {}, {{0, endless}})
            .path;
    marking::GradeJob slowJob = job;
    // Far longer than any wait below, yet an end, so that a marking that is not stopped still
    // ends and the test with it.
    slowJob.timeLimitSeconds = 120;
    auto marking = std::make_unique<ClassMarking>(QStringList{slow}, slowJob);
    marking->start();
    QTest::qWait(500);
    ASSERT_TRUE(marking->running());
    // A watch, not a timing check: a marking that is stopped goes at once, one that is not only
    // at the statement's time limit.
    std::promise<void> gone;
    auto watch = std::async(std::launch::async, [ended = gone.get_future()] {
        return ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    });
    marking.reset();
    gone.set_value();
    EXPECT_TRUE(watch.get()) << "the marking went on with the statement";
}

// A name or an answer written as markup is shown as the text it is; every control can be told
// by a screen reader and reached with Tab.
// What the files hold is shown as written: a name that turns its text around isolated with its
// mark visible, a wrong answer without FROM as the statement, a date no year has beside the
// mark, and a file of a code no test has, or of other questions than its code names, among the
// files not marked with the reason.
TEST_F(ClassWindowTest, ShowsWhatTheFilesHoldAsWritten) {
    using namespace bsql::testing;
    QTemporaryDir own;
    const auto order = firstVariantOrder();
    const QString turned = QString::fromUtf16(u"Ann\u202Egnp.exe");
    writeHandMadeAnswerFile(own.filePath(turned + ".txt"), order, 3, 5,
                            {{1, order[0], QStringLiteral("SELECT 'hello'")}});
    writeFirstVariantsFile(own.filePath("Feb_Thirtyone.txt"), 2, 31);
    writeSlotZeroEverywhereFile(own.filePath("Zero_Zed.txt"));
    writeOtherQuestionsFile(own.filePath("Other_Olle.txt"));
    ClassWindow window(marking::markClass(marking::answerFilesIn(own.path()), job), prompts, {});

    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    QStringList names;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        names << cellText(window, row, ClassWindow::kNameColumn);
    EXPECT_EQ(names,
              (QStringList{QString::fromUtf16(u"\u2068") + "Ann\\u202Egnp.exe" +
                               QString::fromUtf16(u"\u2069"),
                           "Feb_Thirtyone (the test code's date, 31 February, does not exist)"}));

    auto* unreadable = window.findChild<QTreeWidget*>(QStringLiteral("unreadableView"));
    std::map<QString, QString> reasons;
    for (int i = 0; i < unreadable->topLevelItemCount(); ++i)
        reasons[QFileInfo(unreadable->topLevelItem(i)->text(0)).fileName()] =
            unreadable->topLevelItem(i)->text(1);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons["Other_Olle.txt"],
              QStringLiteral("the questions in this file are not the questions its code names"));
    EXPECT_TRUE(reasons["Zero_Zed.txt"].contains(QStringLiteral("bank slot 0 twice")))
        << reasons["Zero_Zed.txt"].toStdString();

    auto* wrong = window.findChild<QTreeWidget*>(QStringLiteral("wrongAnswersView"));
    QStringList answers;
    for (int q = 0; q < wrong->topLevelItemCount(); ++q)
        for (int a = 0; a < wrong->topLevelItem(q)->childCount(); ++a)
            answers << wrong->topLevelItem(q)->child(a)->text(0);
    EXPECT_EQ(answers, QStringList{QStringLiteral("SELECT 'hello'")});
}

TEST_F(ClassWindowTest, TextsFromFilesArePlainAndEveryControlIsNamed) {
    copyAnswerFixture(QStringLiteral("Holm_Per"),
                      folder.filePath(QStringLiteral("<b>Bold<i>.txt")));
    ClassWindow window(marking::markClass(marking::answerFilesIn(folder.path()), job), prompts, {});
    window.show();
    auto* summary = window.findChild<QLabel*>(QStringLiteral("classSummary"));
    EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
    bool found = false;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        found |= cellText(window, row, 0) == QStringLiteral("<b>Bold<i>");
    EXPECT_TRUE(found);
    for (QWidget* part : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(part) ||
                             qobject_cast<QAbstractItemView*>(part) ||
                             qobject_cast<QTabWidget*>(part);
        if (!control || !(part->focusPolicy() & Qt::TabFocus)) continue;
        EXPECT_FALSE(part->accessibleName().isEmpty()) << part->metaObject()->className();
    }
    // Tab from the table reaches the tabs and the three buttons.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    QStringList reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char* name : {"exportCsvButton", "exportHtmlButton", "closeButton"})
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << reached.join(' ').toStdString();
}

}  // namespace
}  // namespace bsql::classview
