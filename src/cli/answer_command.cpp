// answer: the model answer of a question, in the drawn names.
#include "command.h"
#include "questions/model_answers.h"

namespace bsql::cli {

// Every usage failure returns 2 through usageError and success returns 0; nothing is run on a
// database, the answer is only rendered with the vocabulary's names.
int commandAnswer(const QStringList& args) {
    Command command(QStringLiteral("answer"), {},
                    QStringLiteral("Prints the model answer of a question, written with the "
                                   "drawn names of a vocabulary file."));
    command.addCommonOption(CommonOption::Vocabulary);
    command.addOption(QStringLiteral("slot"), kSlotHelp, QStringLiteral("N"));
    if (auto done = command.parse(args)) return *done;
    // The command declares no positional arguments, so any stray word is refused before the
    // required options are looked at.
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);
    if (!command.isSet(QStringLiteral("vocabulary")))
        return command.usageError(QStringLiteral("answer needs --vocabulary FILE"));
    if (!command.isSet(QStringLiteral("slot")))
        return command.usageError(QStringLiteral("answer needs --slot N"));
    QString error;
    // No slot count is passed, and the command offers no --questions option, so only the bank's
    // own slots are accepted here.
    auto bankIndex = bankSlot(command, &error);
    if (!bankIndex) return command.usageError(error);
    auto names = readVocabulary(command.value(QStringLiteral("vocabulary")), &error);
    if (!names) return command.usageError(error);
    out(renderModelAnswer(*bankIndex, *names) + QLatin1Char('\n'));
    return 0;
}

}  // namespace bsql::cli
