#pragma once

#include <QString>
#include <cstdio>

#include "brenvals_core_export.h"

namespace bsql {

// Every message box goes through this interface, so the program's questions can be answered by
// a script in tests and no test ever waits in a modal loop.
enum class PromptIcon { None, Critical, Question, Exclamation, Information };
enum class PromptButtons { Ok, OkCancel, YesNo };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct BRENVALS_CORE_EXPORT PromptRequest {
    QString text;
    QString title;  // empty: the application title
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

class BRENVALS_CORE_EXPORT Prompts {
public:
    virtual ~Prompts() = default;
    // Shows the box and returns the answer; closing the box counts as Cancel or No.
    virtual PromptAnswer ask(const PromptRequest& request) = 0;

    void inform(const QString& text, const QString& title = {},
                PromptIcon icon = PromptIcon::None) {
        ask({text, title, icon, PromptButtons::Ok, PromptAnswer::Ok});
    }
};

// For work that shows nothing, such as marking: every box is answered as its default button
// would answer it.
class BRENVALS_CORE_EXPORT UnattendedPrompts : public Prompts {
public:
    PromptAnswer ask(const PromptRequest& request) override { return request.defaultAnswer; }
};

// For a run with no one to answer (the desktop program's start-up check): every box is written
// to a stream instead, "title: text", and answered as closing it would be.
class BRENVALS_CORE_EXPORT PrintedPrompts : public Prompts {
public:
    explicit PrintedPrompts(std::FILE* stream) : stream_(stream) {}
    PromptAnswer ask(const PromptRequest& request) override;
    int printed() const { return printed_; }

private:
    std::FILE* stream_;
    int printed_ = 0;
};

}  // namespace bsql
