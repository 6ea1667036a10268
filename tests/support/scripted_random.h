#pragma once

#include <cstddef>
#include <vector>

#include "common/random.h"

namespace bsql {

// Hands out the given numbers in turn, then starts again from the first, so a test chooses
// every draw.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values);
    void reseed() override {}
    double next() override;

private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

}  // namespace bsql
