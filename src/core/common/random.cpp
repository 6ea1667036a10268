#include "common/random.h"

#include <QTime>
#include <chrono>

namespace bsql {

int RandomSource::below(int n) {
    if (n <= 0) return 0;
    int k = static_cast<int>(next() * n);
    return k < n ? k : n - 1;
}

SeededRandom::SeededRandom() {
    reseed();
}

SeededRandom::SeededRandom(std::uint64_t fixedSeed) : fixedSeed_(fixedSeed), engine_(fixedSeed) {}

void SeededRandom::reseed() {
    if (fixedSeed_) return;
    // Time of day, finer than a second, mixed with a steady counter so two draws in the same
    // millisecond still differ.
    auto msecs = static_cast<std::uint64_t>(QTime::currentTime().msecsSinceStartOfDay());
    auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{msecs, ticks, ticks >> 32};
    engine_.seed(seq);
}

double SeededRandom::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

}  // namespace bsql
