#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "brenvals_core_export.h"

namespace bsql {

// Source of uniform numbers in [0, 1). The program reseeds from the clock before each draw;
// tests pass a fixed seed or a scripted sequence (tests/support/scripted_random.h) instead.
class BRENVALS_CORE_EXPORT RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;

    // Integer part of next() * n: a uniform draw of 0..n-1 (0 when n <= 0).
    int below(int n);
};

// Mersenne twister. Without a fixed seed, reseed() takes the time of day; with one, reseed()
// restarts nothing, so a test sees one reproducible stream across several draws.
class BRENVALS_CORE_EXPORT SeededRandom : public RandomSource {
public:
    SeededRandom();
    explicit SeededRandom(std::uint64_t fixedSeed);
    void reseed() override;
    double next() override;

private:
    std::optional<std::uint64_t> fixedSeed_;
    std::mt19937_64 engine_;
};

}  // namespace bsql
