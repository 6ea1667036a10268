/*
 * Writes each prompt as one UTF-8 line, "title: text", to the stream and answers it as closing the
 * box would, counting every line written.
 */
#include "common/prompts.h"

#include "common/name_lists.h"

namespace bsql {

PromptAnswer PrintedPrompts::ask(const PromptRequest& request) {
    ++printed_;
    const QByteArray line = (request.title.isEmpty() ? kApplicationTitle : request.title).toUtf8() +
                            ": " + request.text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream_);
    // Flushed at once, so each line appears even if the program ends next.
    std::fflush(stream_);
    // Whatever defaultAnswer says, OkCancel closes as Cancel and YesNo as No.
    switch (request.buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::OkCancel:
            return PromptAnswer::Cancel;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
    }
    return PromptAnswer::Cancel;
}

}  // namespace bsql
