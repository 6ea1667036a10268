#include "common/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "hostile_files.h"
#include "test_support.h"

using namespace bsql;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace

// Lines end at CR LF or a lone LF; a final line end makes no extra line; every other byte,
// a lone CR included, is one character of the line.
TEST(TextFile, ReadsLinesAtEitherLineEnd) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"\r\n", {""}},
        {"\n", {""}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\n", {"one", ""}},
        {"\r\n\r\nthree\r\n", {"", "", "three"}},
        {"a\rb\r\n", {"a\rb"}},
        {"a\r\r\n", {"a\r"}},
        {"end\r", {"end\r"}},
        {"caf\xE9 \xA7\xBD\r\n", {QStringLiteral(u"caf\u00E9 \u00A7\u00BD")}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeBytes(path, c.bytes);
        QString why;
        const auto lines = textfile::readLines(path, &why);
        ASSERT_TRUE(lines) << why.toStdString();
        EXPECT_EQ(*lines, c.lines);
    }
    QString why;
    EXPECT_FALSE(textfile::readLines(dir.filePath("missing.txt"), &why));
    EXPECT_FALSE(why.isEmpty());
}

// The quick whole-file write gives the same bytes as the careful one, replaces an older file in
// one step and leaves nothing beside it.
TEST(TextFile, WritesWholeFilesWithoutWaitingForTheDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    const QString first = QStringLiteral(u"SUM: 20 of 29\r\n\u00E9\u20AC");
    QString why;
    ASSERT_TRUE(textfile::writeOutput(path, first, &why, textfile::SyncToDisk::No))
        << why.toStdString();
    EXPECT_EQ(readBytes(path), textfile::encode(first));
    EXPECT_EQ(readBytes(path), QByteArray("SUM: 20 of 29\r\n\xE9?"));

    ASSERT_TRUE(
        textfile::writeOutput(path, QStringLiteral("short"), &why, textfile::SyncToDisk::No));
    EXPECT_EQ(readBytes(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});

    EXPECT_FALSE(textfile::writeOutput(dir.filePath("no/such/dir/log.txt"), first, &why,
                                       textfile::SyncToDisk::No));
    EXPECT_FALSE(why.isEmpty());
    // A directory in the way is not replaced, and no piece is left behind.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(
        textfile::writeOutput(dir.filePath("taken"), first, &why, textfile::SyncToDisk::No));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

// The answer log is made at the start of a test and only appended to after: an append to a
// file that is gone fails and says so, rather than starting a log without its header.
TEST(TextFile, AppendAddsToAnExistingFileAndNeverMakesOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("answers.txt");
    QString why;
    EXPECT_FALSE(textfile::append(path, QStringLiteral("1. a question\r\n"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});

    writeBytes(path, "header\r\n");
    ASSERT_TRUE(textfile::append(path, QStringLiteral(u"caf\u00E9\r\n"), &why))
        << why.toStdString();
    ASSERT_TRUE(textfile::append(path, QStringLiteral("SUM: 1 of 1"), &why)) << why.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("header\r\ncaf\xE9\r\nSUM: 1 of 1"));
}

// An append is checked to the end: a device that takes no byte (/dev/full answers every write
// with "No space left on device", as a full disk does, where a buffered write only fails when it
// is flushed at close) and a write cut short by a limit on the file's size both fail with the
// reason, and the file keeps no part of the entry.
TEST(TextFile, AFailedAppendSaysWhyAndLeavesTheFileAsItWas) {
    QString why;
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(
            textfile::append(QStringLiteral("/dev/full"), QStringLiteral("1. q\r\n"), &why));
        EXPECT_TRUE(why.startsWith(QStringLiteral("the disk is full"))) << why.toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("answers.txt");
    writeBytes(path, "header\r\n");
    {
        const bsql::testing::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active()) << limit.why();
        why.clear();
        EXPECT_FALSE(textfile::append(path, QString(200, QLatin1Char('x')), &why));
    }
    // Said as a full disk is said, with the system's own words.
    EXPECT_EQ(why, QStringLiteral("the file is as large as this system lets it grow (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(readBytes(path), QByteArray("header\r\n")) << "no half entry stays";
    // The next append, with room again, is whole.
    ASSERT_TRUE(textfile::append(path, QStringLiteral("1. q\r\n"), &why)) << why.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("header\r\n1. q\r\n"));
}

// A file from elsewhere is read no further than its bound: one byte over is refused, a device
// without end too, and whether the last line was cut short is told.
TEST(TextFile, ReadingUpToABoundRefusesALargerFile) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
        bool endsWithLineEnd;
    };
    const std::vector<Case> cases = {
        {"at the bound", QByteArray(14, 'a') + "\r\n", true, true},
        {"one byte over", QByteArray(15, 'a') + "\r\n", false, false},
        {"cut inside a line", "a\r\nb", true, false},
        {"empty", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        QString why;
        bool ended = !c.endsWithLineEnd;
        const auto lines = textfile::readLinesUpTo(path, 16, &why, &ended);
        ASSERT_EQ(lines.has_value(), c.read) << why.toStdString();
        if (!c.read) {
            EXPECT_EQ(why, QStringLiteral("it is larger than 16 bytes"));
            continue;
        }
        EXPECT_EQ(ended, c.endsWithLineEnd);
    }
    QString why;
    EXPECT_FALSE(textfile::readLinesUpTo(QStringLiteral("/dev/zero"), 1 << 20, &why));
    EXPECT_EQ(why, QStringLiteral("it is a device, not a file"));
}

// What is no regular file is refused for what it is, at once: a named pipe is not waited on, a
// device is not read, a sparse file larger than the bound is refused by its size. Every reader
// of whole files goes through here.
TEST(TextFile, ReadersRefuseWhatIsNoFileWithoutWaiting) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    const QString path = dir.filePath("answers.txt");
    auto reason = [](Hostile kind) {
        switch (kind) {
            case Hostile::Fifo:
            case Hostile::LinkToFifo:
                return QStringLiteral("it is a named pipe (FIFO), not a file");
            case Hostile::LinkToZero:
                return QStringLiteral("it is a device, not a file");
            case Hostile::Folder:
                return QStringLiteral("it is a folder, not a file");
            case Hostile::Huge:
                return QStringLiteral("it is larger than 1 MB");
        }
        return QString();
    };
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
        const QStringList reasons = bsql::testing::endsWithoutWaiting(dir.path(), [&] {
            QStringList why(4);
            QFile file;
            EXPECT_FALSE(textfile::readUpTo(path, 1 << 20, &why[0]));
            EXPECT_FALSE(textfile::readLinesUpTo(path, 1 << 20, &why[1]));
            // Unbounded: a large file is read, so only the kinds that are no file are asked.
            if (c.kind != Hostile::Huge) {
                EXPECT_FALSE(textfile::readLines(path, &why[2]));
            }
            qint64 size = -1;
            if (textfile::openRegular(file, path, &why[3], &size)) {
                // A large file opens; its size says it is too large before it is read.
                EXPECT_EQ(c.kind, Hostile::Huge);
                EXPECT_EQ(size, qint64(300) << 20);
                why[3] = reason(Hostile::Huge);
            }
            if (c.kind == Hostile::Huge) why[2] = why[3];
            return why;
        });
        for (const QString& why : reasons) EXPECT_EQ(why, reason(c.kind));
    }
    // A file that is one is read as before.
    ASSERT_TRUE(textfile::writeWhole(path, QStringLiteral("one\r\ntwo\r\n")));
    QString why;
    EXPECT_EQ(textfile::readUpTo(path, 10, &why).value_or("-"), QByteArray("one\r\ntwo\r\n"))
        << why.toStdString();
    EXPECT_FALSE(textfile::readUpTo(path, 9, &why));
    EXPECT_EQ(why, QStringLiteral("it is larger than 9 bytes"));
    EXPECT_FALSE(textfile::readUpTo(dir.filePath("missing.txt"), 8, &why));
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// A whole file written for the user (a report) takes the place of a link of its name: the link
// is replaced, the file it led to is left as it was.
TEST(TextFile, ReplacingAWholeFileReplacesALinkNotItsTarget) {
    QTemporaryDir dir;
    const QString target = dir.filePath("notes.txt");
    const QString report = dir.filePath("report.html");
    writeBytes(target, "the teacher's notes");
    ASSERT_TRUE(QFile::link(target, report));
    QString why;
    ASSERT_TRUE(textfile::writeOutput(report, QStringLiteral("<p>report</p>"), &why))
        << why.toStdString();
    EXPECT_FALSE(QFileInfo(report).isSymLink());
    EXPECT_EQ(readBytes(report), QByteArray("<p>report</p>"));
    EXPECT_EQ(readBytes(target), QByteArray("the teacher's notes"));
    // Written again over itself, and nothing is left beside it.
    ASSERT_TRUE(textfile::writeOutput(report, QStringLiteral("again"), &why));
    EXPECT_EQ(readBytes(report), QByteArray("again"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"notes.txt", "report.html"}));
    // A folder in the way stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(textfile::writeOutput(dir.filePath("taken"), QStringLiteral("x"), &why));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}

// Bytes replace a file as they are: a UTF-8 file keeps characters Latin-1 has no room for, and a
// link in its place is replaced as text replaces it.
TEST(TextFile, ReplacingWithBytesWritesThemAsTheyAre) {
    QTemporaryDir dir;
    const QString target = dir.filePath("notes.txt");
    const QString file = dir.filePath("questions.txt");
    writeBytes(target, "the teacher's notes");
    ASSERT_TRUE(QFile::link(target, file));
    const QByteArray utf8 =
        QStringLiteral("0::1::Wie hoch ist die Steuer in \u0141\u00f3d\u017a? \u00a7\n").toUtf8();
    QString why;
    ASSERT_TRUE(textfile::writeOutput(file, utf8, &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(readBytes(file), utf8);
    EXPECT_EQ(readBytes(target), QByteArray("the teacher's notes"));
    EXPECT_FALSE(textfile::writeOutput(dir.filePath("no-folder/questions.txt"), utf8, &why));
    EXPECT_FALSE(why.isEmpty());
}

// Part files carry the id of the process writing them: a later run removes those of a run that
// has ended, and leaves those of one still going and every other file alone.
TEST(TextFile, OnlyThePartsOfEndedRunsAreRemoved) {
    QTemporaryDir dir;
    // Above the largest process id Linux hands out (2^22), so no process has it.
    const QString ended = QStringLiteral("4194999");
    const QString ours = QString::number(QCoreApplication::applicationPid());
    struct Case {
        QString name;
        bool old;  // last changed two hours ago
        bool removed;
    };
    const std::vector<Case> cases = {
        {".bob.log." + ended + "-k3x9q0.part", false, true},
        {".bob.log." + ours + "-k3x9q0.part", false, false},   // a run going beside this one
        {".bob.log.k3x9q0.part", true, true},                  // an old part without an id
        {".bob.log.k3x9q1.part", false, false},                // a fresh one without an id
        {".bob.txt." + ended + "-k3x9q0.part", false, false},  // not a log's part
        {"bob.log", false, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        writeBytes(path, "x");
        if (c.old) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 60 * 60),
                                         QFileDevice::FileModificationTime));
        }
    }
    const QRegularExpression logPart(
        QStringLiteral("^\\..+\\.log\\.(?:(\\d+)-)?[0-9a-z]+\\.part$"));
    EXPECT_EQ(textfile::removeStaleParts(dir.path(), logPart), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.name)), !c.removed) << c.name.toStdString();
}

// Under a limit on the size of a file, a write past it fails with a reason like a full disk's,
// where it would otherwise end the program.
TEST(TextFile, AWritePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
    textfile::failWritesPastTheSizeLimit();
    QTemporaryDir dir;
    const QString path = dir.filePath("answers.txt");
    ASSERT_TRUE(textfile::writeWhole(path, QStringLiteral("names\r\n")));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit lowered = before;
    lowered.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    QString why;
    const bool appended = textfile::append(path, QString(8192, QLatin1Char('x')), &why);
    const bool written = textfile::writeWhole(dir.filePath("report.html"), QString(8192, 'y'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(appended);
    EXPECT_TRUE(why.contains("as large as this system lets it grow")) << why.toStdString();
    EXPECT_FALSE(written);
}
