#include "session/answer_log_writer.h"

#include "common/text_file.h"

namespace bsql {

bool AnswerLogFile::rewrite(const QString& content, QString* why) {
    return textfile::writeWhole(path_, content, why);
}

bool AnswerLogFile::append(const QString& text, QString* why) {
    return textfile::append(path_, text, why);
}

}  // namespace bsql
