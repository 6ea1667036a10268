#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "made_answer_files.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::makeAnswerFile;
using bsql::testing::ProcessRun;

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

QStringList gradeArgs(const QStringList& options, const QStringList& files) {
    return QStringList{QStringLiteral("grade"), QStringLiteral("--master"),
                       bsql::testing::masterPath(), QStringLiteral("--time-limit"),
                       QStringLiteral("0")} +
           options + files;
}

// The fields of one CSV line: quoted fields may hold commas and doubled quotes.
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    return fields << field;
}

// The test's bank questions, position 0 first.
std::vector<int> bankOrder(const QString& path) {
    QString why;
    const auto file = answerlog::readAnswerFile(path, {}, &why);
    EXPECT_TRUE(file) << why.toStdString();
    return file ? std::vector<int>(file->code.order.begin(), file->code.order.end())
                : std::vector<int>(answerlog::kTestQuestions, 0);
}

}  // namespace

// A class of the fixtures and two made files, one of whom copied the other's answers in the
// other's names: the CSV has its heading, one line of six fields per pair, the strongest first, the
// students named by their files' base names, and the copy on top with the names it used. The
// summary on standard output is what it is without --pairs.
TEST(GradePairs, WritesOneRowPerPairStrongestFirst) {
    QTemporaryDir dir;
    QStringList files;
    for (const auto& fixture : answerFixtures())
        files << copyAnswerFixture(fixture.name, dir.filePath(fixture.name + ".txt"));
    const auto bea = makeAnswerFile(dir.filePath("Sand_Bea.txt"), 7, {});
    files << bea.path;
    // Alva copies Bea's answer of each question group, in Bea's names.
    std::uint64_t seed = 20;
    bsql::testing::MadeAnswerFile alva;
    for (; seed < 80; ++seed) {
        alva = makeAnswerFile(dir.filePath("Ahl_Alva.txt"), seed, {});
        if (alva.names[6] != bea.names[6]) break;
    }
    const std::vector<int> beaOrder = bankOrder(bea.path);
    const std::vector<int> alvaOrder = bankOrder(alva.path);
    std::map<int, QString> pasted;
    for (int p = 0; p < answerlog::kTestQuestions; ++p)
        for (const int beaBank : beaOrder)
            if (beaBank / kGroupSize == alvaOrder[std::size_t(p)] / kGroupSize)
                pasted[p] = renderModelAnswer(beaBank, bea.names);
    files << makeAnswerFile(alva.path, seed, {}, pasted).path;
    const QString pairsPath = dir.filePath("pairs.csv");

    const ProcessRun plain = bsql::testing::runIsolated(kCli, gradeArgs({}, files));
    const ProcessRun withPairs =
        bsql::testing::runIsolated(kCli, gradeArgs({QStringLiteral("--pairs"), pairsPath}, files));
    EXPECT_EQ(withPairs.exitCode, 0) << withPairs.err.toStdString();
    EXPECT_EQ(withPairs.out, plain.out);

    QFile csv(pairsPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << "the heading, the copy and the final line end";
    EXPECT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.takeFirst(),
              QStringLiteral("first,second,score,foreignNames,sharedWrongAnswers,evidence"));
    double previous = 1e300;
    for (const QString& line : lines) {
        const QStringList fields = csvFields(line);
        ASSERT_EQ(fields.size(), 6) << line.toStdString();
        EXPECT_FALSE(fields[0].endsWith(QLatin1String(".txt")));
        bool ok = false;
        const double score = fields[2].toDouble(&ok);
        EXPECT_TRUE(ok && score > 0 && score <= previous) << line.toStdString();
        previous = score;
        fields[4].toInt(&ok);
        EXPECT_TRUE(ok) << line.toStdString();
        EXPECT_FALSE(fields[5].isEmpty());
        EXPECT_FALSE(fields[5].contains(QLatin1String("cheat"), Qt::CaseInsensitive));
    }
    const QStringList top = csvFields(lines.value(0));
    ASSERT_EQ(top.size(), 6);
    EXPECT_EQ(QSet<QString>({top[0], top[1]}),
              QSet<QString>({QStringLiteral("Ahl_Alva"), QStringLiteral("Sand_Bea")}));
    // Separated by blanks; a name that holds a blank is in brackets.
    QStringList foreign;
    static const QRegularExpression kName(QStringLiteral(R"(\[([^\]]*)\]|(\S+))"));
    for (auto it = kName.globalMatch(top[3]); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        foreign << (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2));
    }
    EXPECT_TRUE(foreign.contains(bea.names[6])) << top[3].toStdString();
    for (const QString& name : foreign) {
        EXPECT_NE(std::find(bea.names.begin(), bea.names.end(), name), bea.names.end())
            << name.toStdString();
        EXPECT_EQ(std::find(alva.names.begin(), alva.names.end(), name), alva.names.end())
            << name.toStdString();
    }
    EXPECT_TRUE(top[5].contains(QStringLiteral("Ahl_Alva's answer 1 uses ")))
        << top[5].toStdString();
}

// The pairs may not replace an answer file.
TEST(GradePairs, RefusesToWriteOverAnInputFile) {
    QTemporaryDir dir;
    const QString file =
        copyAnswerFixture(QStringLiteral("Lund_Eva"), dir.filePath("Lund_Eva.txt"));
    const ProcessRun refused =
        bsql::testing::runIsolated(kCli, gradeArgs({QStringLiteral("--pairs"), file}, {file}));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("the pairs would be written over the input file"))
        << refused.err.toStdString();
}
