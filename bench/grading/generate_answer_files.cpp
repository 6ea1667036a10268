// Writes a class of answer files for the grading benchmark, as students' tests leave them: names,
// questions and order drawn as mode 3 draws them, each question answered with its model answer
// and a few answered wrong. Beside each NAME.txt goes NAME.sql, the statements that marking it
// runs, as the engine receives them, for the sqlite3 shell to run as the floor of the same work.
//
// Usage: generate_answer_files DIR COUNT MASTER

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "database/dialect.h"
#include "database/working_database.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "startup/startup.h"

using namespace bsql;

namespace {

// Every fifth student gets three answers wrong: one empty, one misspelt, one the answer to
// another question.
QString answerOf(int student, int position, int bankIndex, const NameList& names) {
    if (student % 5 == 0) {
        if (position == 2) return {};
        if (position == 7) return QStringLiteral("SELEKT * FROM ") + names[0];
        if (position == 11)
            return renderModelAnswer((bankIndex + kGroupSize) % kBankRecordCount, names);
    }
    return renderModelAnswer(bankIndex, names);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int count = args.size() == 4 ? args[2].toInt(&ok) : 0;
    if (!ok || count < 1) {
        std::fputs("Usage: generate_answer_files DIR COUNT MASTER\n", stderr);
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    QTemporaryDir work;
    ProgramFiles files = programFiles(work.path());
    files.master = args[3];

    for (int student = 0; student < count; ++student) {
        SeededRandom random(1000 + student);
        NameList display, schema;
        drawVocabulary(display, schema, random);
        QuestionSet set;
        loadQuestionBank(set);
        selectQuestions(set, Mode::Test, random);
        shuffleQuestions(set, random);
        const QString code =
            answerlog::encodeTestCode(answerlog::drawTestCodeKeys(random), set.questionOrder.data(),
                                      set.questionCount, 1 + student % 12, 1 + student % 28);
        for (int p = 0; p < set.questionCount; ++p) {
            const int bankIndex = set.questionOrder[p];
            set.savedSql[bankIndex] = answerOf(student, p, bankIndex, display);
        }
        const QString name = QStringLiteral("student%1").arg(student, 4, 10, QLatin1Char('0'));
        QString why;
        if (!textfile::writeWhole(dir.filePath(name + ".txt"),
                                  answerlog::answerFileText(display, code, set), &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }

        // The statements that reach the engine when the file is marked, in the order marked.
        if (!copyMasterOverWorking(files, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        DbError error;
        auto database = WorkingDatabase::openFile(files.working, &error);
        if (!database) {
            std::fprintf(stderr, "%s\n", qPrintable(error.display()));
            return 1;
        }
        QString script;
        for (int p = 0; p < set.questionCount; ++p) {
            const int bankIndex = set.questionOrder[p];
            const EnterOutcome outcome = checkStatement(
                set.savedSql[bankIndex], bankIndex, Mode::TestYourself, true, display, *database);
            if (!outcome.rejected && !outcome.executed.trimmed().isEmpty())
                script += toEngineDialect(outcome.executed) + QStringLiteral(";\n");
        }
        if (!textfile::writeWhole(dir.filePath(name + ".sql"), script, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
    }
    return 0;
}
