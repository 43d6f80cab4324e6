/*
 * Draws from one of two sources: pseudoRandom, which SetSeed fills and ClearSeed empties, or the
 * engine's generator. The integer draw with two bounds picks between them, and CheckProbability,
 * GetProbability and the header's element picks follow it; PassesProbability makes the same choice
 * itself. The vector ranges and the sign draw use the engine's generator even after SetSeed.
 */
#include "framework/RandomNumber.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"

namespace KorvaKit::Utilities {

namespace {
const engine::StaticResetRegistration resetSeed{"KorvaKit.RandomNumber", [] { RandomNumber::ClearSeed(); }};
}  // namespace

std::uint32_t RandomNumber::HashSeed(std::string_view seed) {
    std::uint32_t hash = 2166136261u;
    for (char c : seed) {
        // The cast keeps bytes above 127 from being sign-extended, which would change the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

void RandomNumber::SetSeed(const std::string& seed) {
    engine::log::Info("Seed: {}", seed);
    pseudoRandom.emplace(HashSeed(seed));
}

int RandomNumber::GetNextRandomNumber(int min, int max) {
    if (!pseudoRandom) return engine::random::Range(min, max);
    if (max <= min) return min;
    // This distribution includes both ends, hence max - 1: bounds 0 and 100 give 0 to 99. The
    // check above keeps its range from being reversed.
    return std::uniform_int_distribution<int>(min, max - 1)(*pseudoRandom);
}

float RandomNumber::GetNextRandomNumber(float min, float max) {
    if (!pseudoRandom) throw std::logic_error("Seed is not set");
    double unit = std::generate_canonical<double, 53>(*pseudoRandom);
    return static_cast<float>(min + unit * (static_cast<double>(max) - min));
}

float RandomNumber::GetNextRandomNumber(engine::Vec2 range) { return engine::random::Range(range.x, range.y); }

int RandomNumber::GetNextRandomNumber(glm::ivec2 range) { return engine::random::Range(range.x, range.y); }

bool RandomNumber::CheckProbability(float val) {
    return val >= static_cast<float>(GetNextRandomNumber(0, 100)) / 100.0f;
}

bool RandomNumber::PassesProbability(float p) {
    if (p >= 1.0f) return true;  // a float draw may round up to 1
    const double u = pseudoRandom ? std::generate_canonical<double, 53>(*pseudoRandom) : static_cast<double>(engine::random::Value());
    return u < static_cast<double>(p);
}

float RandomNumber::GetProbability() { return static_cast<float>(GetNextRandomNumber(0, 100)) / 100.0f; }

float RandomNumber::GetRandomPositiveNegative() { return engine::random::Range(0.0f, 1.0f) >= 0.5f ? 1.0f : -1.0f; }

}  // namespace KorvaKit::Utilities
