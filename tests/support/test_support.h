#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "common/prompts.h"

namespace bsql::testing {

// The master database built from data/taxreg.sql.
QString masterPath();

// Copies the master into dir under the given name and returns the copy's path.
QString copyMaster(const QTemporaryDir& dir, const QString& name = QStringLiteral("taxreg001.mdb"));

// Answers message boxes from a script and records every box shown.
class ScriptedPrompts : public Prompts {
public:
    explicit ScriptedPrompts(std::deque<PromptAnswer> answers = {})
        : answers_(std::move(answers)) {}
    PromptAnswer ask(const PromptRequest& request) override;

    std::vector<PromptRequest> shown;

private:
    std::deque<PromptAnswer> answers_;
};

}  // namespace bsql::testing
