#pragma once

#include <QPointer>
#include <QWidget>

#include "common/prompts.h"

namespace bsql {

// Message boxes on screen, parented to the window in front.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    PromptAnswer ask(const PromptRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace bsql
