// bank: the question records as the program holds them, and the check of a school's own.
#include "command.h"
#include "questions/question_bank.h"

namespace bsql::cli {

// Has three paths: no option prints the bank's records, --check reports a school file's faults or
// a sound summary, and --questions prints the bank's records followed by the file's; faults in the
// file give exit 1 and bad usage gives 2.
int commandBank(const QStringList& args) {
    Command command(
        QStringLiteral("bank"), {},
        QStringLiteral(
            "Prints the 56 question records, one per line, in slot order.\nWith --check FILE it "
            "checks a school's question file instead, as the desktop program does at start: one "
            "record a line in the bank's format, at most 45, blank lines and lines beginning "
            "with # passed over; the tables and columns each record names; each record's own "
            "answer run on a fresh copy of the master and accepted by the record. Every fault is "
            "printed as FILE:LINE: reason. With --questions FILE it prints the 56 records and "
            "then the file's, which take slots 56 onwards.\nExit status: 0 printed or sound, 1 "
            "a fault in the file or a file that cannot be read, 2 bad usage."));
    command.addOption(QStringLiteral("check"),
                      QStringLiteral("Check the question file FILE and print its faults."),
                      QStringLiteral("FILE"));
    command.addCommonOption(CommonOption::Questions);
    command.addCommonOption(CommonOption::Master);
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("bank takes no arguments"));
    const bool check = command.isSet(QStringLiteral("check"));
    const bool questions = command.isSet(QStringLiteral("questions"));
    // Both options go through the same reading and checking below and part ways only over where
    // faults go and what is printed after, so giving both would be ambiguous.
    if (check && questions)
        return command.usageError(QStringLiteral("give --check or --questions, not both"));

    QStringList records;
    if (check || questions) {
        const QString path =
            command.value(check ? QStringLiteral("check") : QStringLiteral("questions"));
        QString error;
        // The master image is needed because each record's own answer is run on a copy of it; a
        // master that cannot be read is treated as bad usage (2), while a question file that
        // cannot be read gives 1.
        const auto master = command.master(&error);
        if (!master) return command.usageError(error);
        const auto checked = checkedQuestionFile(path, *master, &error);
        if (!checked) {
            err(QStringLiteral("%1 bank: %2\n").arg(kProgram, escapeControls(error)));
            return 1;
        }
        // Faults are gathered into one text: --check prints them on standard output as its result,
        // whereas --questions sends them to standard error and prints no records at all.
        QString faults;
        for (const QuestionFileFault& fault : checked->faults)
            faults += faultLine(path, fault) + QLatin1Char('\n');
        if (check) {
            if (!faults.isEmpty()) {
                out(faults);
                return 1;
            }
            // For example, 3 sound records print "FILE: sound, 3 questions (slots K to K+2)" with
            // K being kFirstSchoolSlot; a single record drops the plural s and names slot K twice.
            const auto count = checked->file.records.size();
            out(escapeControls(count == 0
                                   ? QStringLiteral("%1: sound, no questions").arg(path)
                                   : QStringLiteral("%1: sound, %2 question%3 (slots %4 to %5)")
                                         .arg(path)
                                         .arg(count)
                                         .arg(count == 1 ? QString() : QStringLiteral("s"))
                                         .arg(kFirstSchoolSlot)
                                         .arg(kFirstSchoolSlot + count - 1)) +
                QLatin1Char('\n'));
            return 0;
        }
        if (!faults.isEmpty()) {
            err(faults);
            return 1;
        }
        records = checked->file.records;
    }
    // With neither option, records stays empty and only the bank is loaded; the loop stops at
    // kListSlots or at the first empty slot, whichever comes first.
    QuestionSet set;
    loadQuestionBank(set);
    loadSchoolQuestions(set, records);
    for (int bankIndex = 0; bankIndex < kListSlots && !set.questionBank[bankIndex].isEmpty();
         ++bankIndex)
        out(set.questionBank[bankIndex] + QLatin1Char('\n'));
    return 0;
}

}  // namespace bsql::cli
