// school-questions: the administrator names the school's question file in the machine's settings.
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

#include "command.h"
#include "common/settings_keys.h"
#include "machine_settings.h"

namespace bsql::cli {

namespace {

// The command word, used both by the parser and as the prefix of every message.
const QString kName = QStringLiteral("school-questions");

// Whether the program of a student, another user, can reach and read the file: every folder
// above it open to others and the file readable by them.
bool othersCanRead(const QString& path) {
    // Only the permission bits for others are read: the file must be readable by others, and its
    // folder and every folder above it must be searchable by others. For /srv/school/q.txt that
    // means the read bit on q.txt and the execute bit on /srv/school, /srv and /. Owner and group
    // are not considered.
    QFileInfo item(path);
    if (!item.permission(QFile::ReadOther)) return false;
    // Each turn moves to the parent folder, and the loop ends at the root, so every folder on the
    // way up is tested.
    for (QString folder = item.absolutePath();; folder = QFileInfo(folder).path()) {
        if (!QFileInfo(folder).permission(QFile::ExeOther)) return false;
        if (QFileInfo(folder).isRoot()) return true;
    }
}

}  // namespace

// Usage is checked first, then the named file is read, checked and compared with --in-test. Only
// after all of that are the machine's settings opened and written, so each refusal happens before
// the settings file is touched.
int commandSchoolQuestions(const QStringList& args) {
    Command command(
        kName, QStringLiteral("[FILE]"),
        QStringLiteral(
            "Names FILE as the school's own question file (schoolQuestionsFile) in the settings "
            "of the whole machine, which the desktop program reads at its start and which only "
            "an administrator can write (run it with sudo):\n"
            "  sudo brenvals-sql-cli school-questions --in-test 2 /srv/school/questions.txt\n"
            "The file is read and checked first as bank --check checks it; a file that cannot "
            "be read or that has a fault is refused with its faults, and nothing is changed. The "
            "desktop program uses the questions from its next start.\n\n"
            "Exit status: 0 stored, 1 the file was refused or the machine's settings cannot be "
            "written (nothing is changed), 2 bad usage."));
    command.addArgument(QStringLiteral("FILE"), QStringLiteral("The school's question file."));
    command.addOption(
        QStringLiteral("in-test"),
        QStringLiteral("How many of the file's questions a test draws (schoolQuestionsInTest), "
                       "0 to %1 and no more than the file holds; without it the number stays as "
                       "it is.")
            .arg(settings::kSchoolQuestionsInTestMax),
        QStringLiteral("N"));
    command.addOption(QStringLiteral("none"),
                      QStringLiteral("Name no file: the program goes on with its own %1 "
                                     "questions.")
                          .arg(kBankRecordCount));
    command.addCommonOption(CommonOption::Master);
    if (auto done = command.parse(args)) return *done;
    const QStringList files = command.positional();
    const bool none = command.isSet(QStringLiteral("none"));
    // --none clears the setting, so a FILE or a count given with it would contradict it.
    if (none && (!files.isEmpty() || command.isSet(QStringLiteral("in-test"))))
        return command.usageError(QStringLiteral("--none takes neither FILE nor --in-test"));
    if (!none && files.isEmpty())
        return command.usageError(QStringLiteral("FILE (or --none) is required"));
    // Exactly one FILE is allowed; with two or more, the second is named in the message.
    if (files.size() > 1)
        return command.usageError(QStringLiteral("unexpected argument %1").arg(files.at(1)));
    std::optional<int> inTest;
    // Without --in-test, inTest stays empty and the lambda below leaves the stored count as it is.
    if (command.isSet(QStringLiteral("in-test"))) {
        bool ok = false;
        inTest = command.value(QStringLiteral("in-test")).toInt(&ok);
        // Only the fixed range is checked here; the limit "no more than the file holds" must wait
        // until the file has been read.
        if (!ok || *inTest < 0 || *inTest > settings::kSchoolQuestionsInTestMax)
            return command.usageError(
                QStringLiteral("--in-test must be a whole number from 0 to %1")
                    .arg(settings::kSchoolQuestionsInTestMax));
    }

    QString path;
    int questions = 0;
    if (!none) {
        // The path is stored absolute because a relative one would depend on the working directory
        // of this command, not of the desktop program.
        path = QFileInfo(files.first()).absoluteFilePath();
        const QString shown = escapeControls(path);
        QString error;
        // The master is needed only to check the file, so --none skips it. A master that cannot be
        // found gives status 1 here, where the question command gives 2.
        const auto master = command.master(&error);
        if (!master) {
            err(QStringLiteral("%1 %2: %3\n").arg(kProgram, kName, error));
            return 1;
        }
        // Every refusal prints the same sentence ending in "Nothing was changed" and returns 1.
        const auto refused = [&](const QString& why) {
            err(QStringLiteral("%1 %2: %3 is not named in the machine's settings: %4. Nothing was "
                               "changed.\n")
                    .arg(kProgram, kName, shown, why));
            return 1;
        };
        // Testing existence first gives a plain message instead of whatever reading a missing file
        // would report.
        if (!QFileInfo::exists(path)) return refused(QStringLiteral("the file does not exist"));
        const auto checked = checkedQuestionFile(path, *master, &error);
        if (!checked) return refused(escapeControls(error));
        // Each fault is printed as bank --check prints it, and then the whole file is refused: one
        // fault is enough.
        if (!checked->faults.empty()) {
            for (const QuestionFileFault& fault : checked->faults)
                err(faultLine(path, fault) + QLatin1Char('\n'));
            return refused(QStringLiteral("it has %1 fault(s), listed above; bank --check %2 "
                                          "lists them too")
                               .arg(checked->faults.size())
                               .arg(shown));
        }
        questions = int(checked->file.records.size());
        // A file with no faults but also no records is refused as well, since a test could draw
        // nothing from it.
        if (questions == 0) return refused(QStringLiteral("it holds no question"));
        // For example, --in-test 5 with a file of 3 questions is refused; without --in-test no
        // comparison is made here, and the printed count below is capped instead.
        if (inTest && *inTest > questions)
            return refused(QStringLiteral("a test cannot draw %1 of its %2 questions")
                               .arg(*inTest)
                               .arg(questions));
        // The two permission findings are warnings only, printed on standard error; the file is
        // still stored.
        if (!othersCanRead(path))
            err(QStringLiteral("%1 %2: warning: other users cannot read %3, so the desktop "
                               "program of a student cannot either; make it and its folders "
                               "readable by all.\n")
                    .arg(kProgram, kName, shown));
        if (QFileInfo(path).permission(QFile::WriteOther))
            err(QStringLiteral("%1 %2: warning: any user may change %3, a student too.\n")
                    .arg(kProgram, kName, shown));
    }

    const auto stored =
        openMachineSettingsForWriting(kName, QStringLiteral("the school's question file"));
    if (!stored) return 1;
    // The lambda runs inside writeMachineSettings after the missing folders are made and before
    // the file is synced, so its keys are part of that one write.
    if (!writeMachineSettings(*stored, kName, [&](QSettings& machine) {
            // --none removes the count as well as the file name, so the count goes back to its
            // default.
            if (none) {
                machine.remove(settings::kSchoolQuestionsFileKey);
                machine.remove(settings::kSchoolQuestionsInTestKey);
                return;
            }
            machine.setValue(settings::kSchoolQuestionsFileKey, path);
            if (inTest) machine.setValue(settings::kSchoolQuestionsInTestKey, *inTest);
        }))
        return 1;
    if (none) {
        out(QStringLiteral("No school's question file is named in %1 now.\n")
                .arg(stored->fileName()));
        return 0;
    }
    // This reads back what is stored now, or the default if no count was ever set. The printed
    // number is capped at the file's size: a stored 4 with a 2-question file prints "2 of them in
    // each test".
    const int drawn =
        stored->value(settings::kSchoolQuestionsInTestKey, settings::kSchoolQuestionsInTestDefault)
            .toInt();
    out(QStringLiteral("The school's question file %1 (%2, %3 of them in each test) is named in "
                       "%4. The desktop program uses it from its next start.\n")
            .arg(escapeControls(path))
            .arg(questions == 1 ? QStringLiteral("1 question")
                                : QStringLiteral("%1 questions").arg(questions))
            .arg(std::min(drawn, questions))
            .arg(stored->fileName()));
    return 0;
}

}  // namespace bsql::cli
