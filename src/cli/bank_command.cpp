// bank: the question records as the program holds them.
#include "command.h"
#include "questions/question_bank.h"

namespace bsql::cli {

int commandBank(const QStringList& args) {
    Command command(QStringLiteral("bank"), {},
                    QStringLiteral("Prints the 56 question records, one per line, in slot order."));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("bank takes no arguments"));
    QuestionSet set;
    loadQuestionBank(set);
    for (int bankIndex = 0; bankIndex < kListSlots && !set.questionBank[bankIndex].isEmpty();
         ++bankIndex)
        out(set.questionBank[bankIndex] + QLatin1Char('\n'));
    return 0;
}

}  // namespace bsql::cli
