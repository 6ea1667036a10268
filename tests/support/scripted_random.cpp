/*
 * Returns the scripted numbers in turn, wrapping round; an empty script always gives 0.0.
 */
#include "scripted_random.h"

namespace bsql {

ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

double ScriptedRandom::next() {
    if (values_.empty()) return 0.0;
    double v = values_[index_ % values_.size()];
    ++index_;
    return v;
}

}  // namespace bsql
