#pragma once
// The one door through which the game draws random numbers. Every draw goes to the engine's generator
// (seeded by --seed and by tests so runs replay), unless SetSeed has given the framework its own
// generator; the game itself never seeds.
#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaKit::Utilities {

class RandomNumber {
public:
    RandomNumber() = delete;

    // Logs the seed and replaces the framework's own generator with one seeded from its hash.
    static void SetSeed(const std::string& seed);
    static bool HasSeed() { return pseudoRandom.has_value(); }
    // Back to the engine's generator alone (registered as a static reset).
    static void ClearSeed() { pseudoRandom.reset(); }

    // [min, max); the framework generator when seeded, else the engine's. max <= min gives min.
    static int GetNextRandomNumber(int min, int max);
    static int GetNextRandomNumber(int max) { return GetNextRandomNumber(0, max); }
    // [min, max) from the framework generator only: throws std::logic_error "Seed is not set" without one.
    static float GetNextRandomNumber(float min, float max);
    static float GetNextRandomNumber(float max) { return GetNextRandomNumber(0.0f, max); }
    // Always the engine's generator: floats from x to y, both ends included; ints x included, y excluded.
    static float GetNextRandomNumber(engine::Vec2 range);
    static int GetNextRandomNumber(glm::ivec2 range);

    // True when val >= (an integer draw in 0..99) / 100: 1 always passes, 0 passes one time in 100.
    static bool CheckProbability(float val);
    // True when a uniform draw u in [0, 1) is below p: 0 never passes, 0.99 fails about once in 100,
    // 1 always passes. The reward chests roll with it.
    static bool PassesProbability(float p);
    // One of 0.00, 0.01 ... 0.99.
    static float GetProbability();
    // +1 or -1, even odds.
    static float GetRandomPositiveNegative();

    // An element at a drawn index; an empty collection throws std::out_of_range.
    template <typename T>
    static T& GetRandomElement(std::vector<T>& list) {
        return list.at(Index(list.size()));
    }
    template <typename T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        return list.at(Index(list.size()));
    }
    template <typename T, std::size_t N>
    static T& GetRandomElement(std::array<T, N>& array) {
        return array.at(Index(N));
    }
    template <typename T, std::size_t N>
    static const T& GetRandomElement(const std::array<T, N>& array) {
        return array.at(Index(N));
    }

    // Deterministic 32-bit string hash (FNV-1a), the same in every build.
    static std::uint32_t HashSeed(std::string_view seed);

private:
    static std::size_t Index(std::size_t count) {
        if (count == 0) throw std::out_of_range("GetRandomElement: the collection is empty");
        return static_cast<std::size_t>(GetNextRandomNumber(static_cast<int>(count)));
    }

    static inline std::optional<std::mt19937> pseudoRandom;
};

}  // namespace KorvaKit::Utilities
