/*
 * Draws numbers from one shared 64-bit Mersenne Twister, clock-seeded until Seed is called. Since
 * callers share the sequence, a replay needs the same seed and the same order of draws.
 */
#include "engine/base/Random.h"

#include "engine/base/StaticReset.h"

#include <chrono>
#include <random>

namespace engine::random {
namespace {
struct State {
    std::mt19937_64 generator{static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::optional<std::uint64_t> seed;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

void Seed(std::uint64_t seed) {
    Get().generator.seed(seed);
    Get().seed = seed;
}
std::optional<std::uint64_t> CurrentSeed() { return Get().seed; }
void Unseed() {
    Get().generator.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Get().seed.reset();
}
float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Get().generator); }
float Range(float min, float max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    return min + (max - min) * std::generate_canonical<float, 24>(Get().generator);
}
int Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Get().generator);
}
std::uint32_t Bits() { return static_cast<std::uint32_t>(Get().generator() >> 32); }

}  // namespace engine::random
