#include "common/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    ASSERT_TRUE(textfile::writeWholeUnsynced(path, first, &why)) << why.toStdString();
    EXPECT_EQ(readBytes(path), textfile::encode(first));
    EXPECT_EQ(readBytes(path), QByteArray("SUM: 20 of 29\r\n\xE9?"));

    ASSERT_TRUE(textfile::writeWholeUnsynced(path, QStringLiteral("short"), &why));
    EXPECT_EQ(readBytes(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});

    EXPECT_FALSE(textfile::writeWholeUnsynced(dir.filePath("no/such/dir/log.txt"), first, &why));
    EXPECT_FALSE(why.isEmpty());
    // A directory in the way is not replaced, and no piece is left behind.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(textfile::writeWholeUnsynced(dir.filePath("taken"), first, &why));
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
