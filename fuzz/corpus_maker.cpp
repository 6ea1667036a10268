// Writes the seed corpora: every model answer rendered with drawn names, plus untidy and broken
// statements (and, for the working database, runaway ones), each behind the header its target
// reads. Run by hand after the layouts change:
//   build-fuzz/bin/fuzz_corpus_maker fuzz/corpus

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"

namespace {

using namespace bsql;

// Hand-written statements the model answers do not cover: lower case, stray blanks, the
// normaliser's rewrites, CREATE VIEW, brackets with blanks, literals, broken clauses.
const std::vector<QString>& untidyStatements() {
    // A case's position here fixes its file name and the index-based bytes of its headers, so
    // inserting an entry renames and re-heads the files after it.
    static const std::vector<QString> statements{
        QStringLiteral("select  *  from tblFirm where FirmName = 'A' ;"),
        QStringLiteral("SELECT avg (PayPay) , max ( PayPay )FROM tblPay"),
        QStringLiteral("SELECT * FROM tblMember WHERE MemberLastRaid = NULL"),
        QStringLiteral("SELECT * FROM tblMember WHERE MemberLastRaid =NULL ORDER BY MemberId"),
        QStringLiteral("CREATE VIEW Rich AS SELECT * FROM tblPay WHERE PayPay > 7000"),
        QStringLiteral("CREATE VIEW  AS SELECT"),
        QStringLiteral("SELECT [ Annual payPay ] FROM tblAnnualPay WHERE [Annual payYear]<2001"),
        QStringLiteral("SELECT DISTINCT FirmName AS Company, COUNT(*) FROM tblFirm GROUP BY "
                       "FirmName HAVING COUNT(*) > 1"),
        QStringLiteral("SELECT * FROM"),
        QStringLiteral("SELECT FROM tblFirm"),
        QStringLiteral("DELETE * FROM tblFirm WHERE FirmName LIKE 'x%'"),
        QStringLiteral("INSERT INTO tblFirm (FirmName) VALUES ('It''s, (odd)')"),
        QStringLiteral("UPDATE tblFirm SET FirmName='a', FirmId=3 WHERE FirmId IN (1,2)"),
        QStringLiteral("SELECT * FROM a,b,c WHERE a.x=b.x AND b.y=c.y OR NOT c.z BETWEEN 1 AND 2"),
        QStringLiteral("select\r\nfirmname\r\nfrom tblfirm;;"),
        QStringLiteral("SELECT Straße, ÿ FROM [tbl Company] WHERE x='ü'"),
        QStringLiteral("SELECT * FROM tblCompany,tblSalary,tblPerson,tblTaxArea"),
        QStringLiteral("UPDATE SET WHERE"),
        QStringLiteral("INSERT INTO t (a,b) VALUES (1)"),
        QStringLiteral("SELECT a.b.c, (x), ((y)) AS z FROM t ORDER BY a DESC, b ASC"),
    };
    return statements;
}

// Statements that would leave the working copy, run long or grow without end, for the working
// database's target: each must be refused or stopped by a limit.
const std::vector<QString>& runawayStatements() {
    static const std::vector<QString> statements{
        QStringLiteral("UPDATE tblCompany SET Name=replace(replace(replace(replace(hex(zeroblob("
                       "10000)),'0','0000000000'),'0','0000000000'),'0','0000000000'),'0',"
                       "'0000000000')"),
        QStringLiteral("SELECT printf('%.*c',999999999,'x')"),
        QStringLiteral("SELECT format('%-.2147483647c','x') FROM tblPerson"),
        QStringLiteral("SELECT randomblob(999999999)"),
        QStringLiteral("SELECT trim(printf('%.9000c','a'), printf('%.800c','b')||'a')"),
        QStringLiteral("SELECT instr(printf('%.9999c','a'), printf('%.5000c','a')||'b')"),
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT "
                       "MAX(x) FROM n"),
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION SELECT x+1 FROM n) SELECT "
                       "randomblob(900) FROM n ORDER BY 1"),
        QStringLiteral("INSERT INTO tblCompany (Name) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                       "SELECT x+1 FROM n) SELECT hex(randomblob(2000)) FROM n"),
        QStringLiteral("SELECT MAX(a.PId) FROM tblPerson a, tblPerson b, tblPerson c, tblPerson "
                       "d, tblPerson e, tblPerson f, tblPerson g"),
        QStringLiteral("ATTACH 'other.db' AS o"),
        QStringLiteral("VACUUM INTO 'copy.db'"),
        QStringLiteral("PRAGMA journal_mode=DELETE"),
        QStringLiteral("SELECT load_extension('x')"),
        QStringLiteral("CREATE TRIGGER t AFTER INSERT ON tblCompany BEGIN INSERT INTO tblCompany "
                       "(Name) VALUES (new.Name); END"),
        QStringLiteral("DELETE FROM tblCompany") + QChar(0) + QStringLiteral(" WHERE CId=1"),
        QStringLiteral("DELETE tblPerson.* FROM tblCompany"),
        QStringLiteral("DELETE FROM tblCompany; DELETE FROM tblPerson"),
        QStringLiteral("SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5"),
        QStringLiteral("SELECT Name FROM tblCompany WHERE Name LIKE '%a%a%a%a%a%a%a%a%a%a%'"),
    };
    return statements;
}

// Truncates any file already there, then writes the header bytes followed by the text in UTF-8. It
// returns false when the file cannot be opened or the write reports a negative count.
bool write(const QString& dir, const QString& name, const QByteArray& header, const QString& text) {
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(header + text.toUtf8()) >= 0;
}

// Keeps only the low eight bits of each value: -1 becomes 0xff, and 300 becomes 44. With this,
// {seed, seed >> 8} writes a 16-bit value low byte first.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v & 0xff));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    // One folder for each fuzz target, named after it. The result of mkpath is not checked here,
    // so a folder that cannot be made shows up as failed writes.
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString normaliser = root + QStringLiteral("/normaliser_fuzz");
    const QString translation = root + QStringLiteral("/translation_fuzz");
    const QString checker = root + QStringLiteral("/checker_fuzz");
    const QString database = root + QStringLiteral("/working_database_fuzz");
    for (const QString& dir : {normaliser, translation, checker, database}) QDir().mkpath(dir);

    // Failures are gathered rather than stopping the run, so every file is still attempted.
    bool ok = true;
    // One model answer per question, each with another draw; the drawn flag (0) keeps the
    // vocabulary that rendered it.
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        // Each question gets its own seed, for example bank 2 gives 75, written as the bytes 75
        // and 0.
        const int seed = 1 + 37 * bankIndex;
        const fuzz::Vocabulary v = fuzz::makeVocabulary(fuzz::kDrawn, static_cast<quint16>(seed));
        const QString answer = renderModelAnswer(bankIndex, v.displayNames);
        const QString name = QStringLiteral("model_%1").arg(bankIndex, 2, 10, QLatin1Char('0'));
        // The caret falls at the whole length, half or a third of the answer, in turn by bank
        // index. A 60-character answer at bank 4 gives 30, written low byte first.
        const int caret = static_cast<int>(answer.size()) / (1 + bankIndex % 3);
        ok &= write(normaliser, name, bytes({0, seed, seed >> 8, caret, caret >> 8}), answer);
        ok &= write(translation, name, bytes({bankIndex % 2 ? 4 : 0, seed, seed >> 8}), answer);
        // The checker reads flags, the seed, the bank byte and the mode byte. Flag 4 takes the
        // statement through the normaliser and the routing. The mode is 1 + bankIndex % 3, so bank
        // 5 is checked in mode 3.
        ok &= write(checker, name, bytes({4, seed, seed >> 8, bankIndex, bankIndex}), answer);
        ok &= write(database, name, bytes({4, seed, seed >> 8, bankIndex}), answer);
    }
    int index = 0;
    for (const QString& statement : untidyStatements()) {
        const QString name = QStringLiteral("untidy_%1").arg(index, 2, 10, QLatin1Char('0'));
        const int kind = index % 3;  // drawn, blanks, hostile
        // Odd entries set bit 2, and both caret bytes are written as 0xff.
        ok &= write(normaliser, name, bytes({kind | (index % 2 ? 4 : 0), index, 0, -1, -1}),
                    statement);
        ok &= write(translation, name, bytes({kind | 4, index, 0}), statement);
        // Every third one brings a key of its own: the statement's first field list as key.
        const int keyFlags = index % 3 == 2 ? (1 << 3) | (1 << 5) : 0;
        // The bank byte is three times the index, taken modulo the bank's record count, and the
        // mode byte is the index: index 5 asks for bank 15 in mode 3.
        ok &= write(checker, name, bytes({kind | 4 | keyFlags, index, 0, index * 3, index}),
                    keyFlags ? statement + QStringLiteral("\ntblFirm.FirmName½") : statement);
        ok &= write(database, name, bytes({kind | 4, index, 0, index}), statement);
        ++index;
    }
    index = 0;
    for (const QString& statement : runawayStatements()) {
        const QString name = QStringLiteral("runaway_%1").arg(index, 2, 10, QLatin1Char('0'));
        // As written, executed or read as rows by turns.
        ok &= write(database, name, bytes({index % 2 ? 8 : 0, 0, 0, 0}), statement);
        ++index;
    }
    if (!ok) std::fprintf(stderr, "could not write every file\n");
    // Exits with 1 if any single file failed to write, after all of them were tried.
    return ok ? 0 : 1;
}
