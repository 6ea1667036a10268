// Input: flags, vocabulary seed (2 bytes), bank index, then the statement. Flags: bits 0-1 the
// vocabulary kind; bit 2 takes the statement the way Enter takes it (normaliser, routing,
// working database, checker), otherwise it goes to the working database as written; bit 3 runs it
// as a query and reads its rows, as the results grid does, otherwise it is executed.
//
// Every input runs on a fresh working copy of the master behind the working database's guard and
// limits. Whatever the statement, it ends within the time limit, a failure has a number and words,
// the working copy stays within its size limit and no other file appears beside it.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "database/working_database.h"
#include "fuzz_support.h"
#include "questions/question_bank.h"
#include "session/exercise_session.h"
#include "startup/startup.h"

namespace {

using namespace bsql;

constexpr std::uint8_t kAsEntered = 1 << 2;
constexpr std::uint8_t kQuery = 1 << 3;
constexpr int kTimeLimitSeconds = 1;
// The sanitizers slow every step; the limit is checked between steps.
constexpr qint64 kSlackMs = 2000;
constexpr int kRowsRead = 2000;

struct Setup {
    QTemporaryDir dir;
    ProgramFiles files;
};

Setup& setup() {
    static Setup s = [] {
        Setup made;
        made.files = programFiles(made.dir.path());
        made.files.master = QStringLiteral(BRENVALS_MASTER_PATH);
        return made;
    }();
    return s;
}

void checkFailure(const DbError& error) {
    FUZZ_CHECK(error.number != 0);
    const QString text = error.text.trimmed();
    FUZZ_CHECK(!text.isEmpty());
    FUZZ_CHECK(text != QLatin1String("not an error"));
}

// Only the working copy and its journal files may be in the program directory.
void checkDirectory(const ProgramFiles& files) {
    const QStringList allowed = {kWorkingFileName, kWorkingFileName + QStringLiteral("-wal"),
                                 kWorkingFileName + QStringLiteral("-shm"),
                                 kWorkingFileName + QStringLiteral("-journal")};
    for (const QString& name :
         QDir(files.directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        FUZZ_CHECK(allowed.contains(name));
    // A page of slack: the limit counts pages, the file may end in a partial one.
    FUZZ_CHECK(QFileInfo(files.working).size() <= limits::kDatabaseBytes + 65536);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    FUZZ_CHECK(setup().dir.isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t flags = in.byte();
    fuzz::Vocabulary vocabulary = fuzz::makeVocabulary(flags, in.word());
    const int bankIndex = in.byte() % kBankRecordCount;
    const QString statement = in.restAsText();

    Setup& s = setup();
    QString why;
    FUZZ_CHECK(copyMasterOverWorking(s.files, &why));
    DbError error;
    auto database = WorkingDatabase::openFile(s.files.working, &error);
    FUZZ_CHECK(database != nullptr);
    database->setTimeLimit(kTimeLimitSeconds);

    QElapsedTimer clock;
    clock.start();
    if (flags & kAsEntered) {
        const EnterOutcome outcome = checkStatement(statement, bankIndex, Mode::TestYourself, true,
                                                    vocabulary.displayNames, *database);
        if (outcome.error) checkFailure(*outcome.error);
    } else if (flags & kQuery) {
        if (auto q = database->query(statement, &error)) {
            // Rows are made as they are read; the time limit holds for them too.
            for (int row = 0; row < kRowsRead && q->next(); ++row) {
            }
        } else {
            checkFailure(error);
        }
    } else if (!database->execute(statement, &error)) {
        checkFailure(error);
    }
    FUZZ_CHECK(clock.elapsed() < kTimeLimitSeconds * 1000 + kSlackMs);
    database.reset();
    checkDirectory(s.files);
    return 0;
}
