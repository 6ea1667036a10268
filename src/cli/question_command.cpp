// question: the record of a school's own question, made from its answer statement.
#include "authoring/question_record.h"
#include "command.h"
#include "marking/answer_file_grader.h"

namespace bsql::cli {

namespace {

// A whole number from the option, or an error naming it.
std::optional<int> wholeNumber(const Command& command, const QString& option, QString* error) {
    // toInt leaves ok false for an empty value, a fraction such as "2.5", words, or a number
    // outside the range of int, and each of these gives the same message.
    bool ok = false;
    const int value = command.value(option).toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("--%1 must be a whole number").arg(option);
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Every fault up to and including a master that cannot be found is bad usage with status 2; only a
// refusal from makeQuestionRecord gives 1. This function checks only that category and points are
// whole numbers, not the ranges its help text gives.
int commandQuestion(const QStringList& args) {
    Command command(
        QStringLiteral("question"), QStringLiteral("KEY"),
        QStringLiteral(
            "Prints the record of a school's own question whose answer is the statement KEY, "
            "written in the database's own names (tblCompany, CId, Name, ...), in the bank's "
            "format: category::points::text::kind::... The record holds what the bank's records "
            "hold for the same shape of statement. Before it prints anything it checks that the "
            "key runs on a fresh copy of the master and that the key, and the model answer made "
            "from the record, are each judged correct by the record. A key that no record can "
            "hold (GROUP BY, a subquery, a join written with JOIN, a function the checker does "
            "not know, more than four conditions, AND mixed with OR, ...) is refused with the "
            "reason on standard error.\nExit status: 0 printed, 1 refused, 2 bad usage."));
    command.addOption(QStringLiteral("category"),
                      QStringLiteral("The question's category, 0 to 6 (as in the bank: 0 all or "
                                     "some columns, 1 sorting, 2 conditions, 3 aggregates, 4 "
                                     "joins and combined conditions, 5 insert and delete, 6 "
                                     "update)."),
                      QStringLiteral("N"));
    command.addOption(QStringLiteral("points"),
                      QStringLiteral("What the question is worth in the test, 1 to 9 (the bank's "
                                     "are 1 to 3)."),
                      QStringLiteral("P"));
    command.addOption(QStringLiteral("text"),
                      QStringLiteral("The question as the student reads it; one line, without "
                                     "\"::\", \"½\" and \"§\"."),
                      QStringLiteral("TEXT"));
    command.addCommonOption(CommonOption::Master);
    command.addArgument(QStringLiteral("KEY"),
                        QStringLiteral("The answer statement in the database's own names."));
    // A set result is an exit status to return at once; an empty one means the arguments were
    // parsed and the command goes on.
    if (auto done = command.parse(args)) return *done;
    // Presence is tested before any value is converted, so a missing option gets "question needs
    // --points" rather than the message for a value that is not a whole number.
    for (const char* needed : {"category", "points", "text"})
        if (!command.isSet(QString::fromLatin1(needed)))
            return command.usageError(
                QStringLiteral("question needs --%1").arg(QString::fromLatin1(needed)));
    const QStringList positional = command.positional();
    if (positional.size() != 1)
        return command.usageError(QStringLiteral("question needs exactly one KEY"));
    // One error string serves each helper below; it is read only right after the call that failed,
    // so a message left over from an earlier call is never shown.
    QString error;
    const auto category = wholeNumber(command, QStringLiteral("category"), &error);
    if (!category) return command.usageError(error);
    const auto points = wholeNumber(command, QStringLiteral("points"), &error);
    if (!points) return command.usageError(error);

    const auto master = command.master(&error);
    if (!master) return command.usageError(error);

    // An empty record is the only sign of a refusal; the reason is then in refusal.
    const RecordFromKey made = makeQuestionRecord(
        *category, *points, command.value(QStringLiteral("text")), positional[0], *master);
    if (made.record.isEmpty()) {
        // The refusal can quote text from KEY, which came from the command line, so control
        // characters in it are escaped before it reaches the terminal.
        err(QStringLiteral("%1 question: %2\n").arg(kProgram, escapeControls(made.refusal)));
        return 1;
    }
    out(made.record + QLatin1Char('\n'));
    return 0;
}

}  // namespace bsql::cli
