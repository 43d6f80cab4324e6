/*
 * Computes gradient noise by hashing the four lattice corners around a point to gradient
 * directions and blending their dot products with a smooth curve. The hash table is built once
 * from a constant seed, so the same input gives the same value in every run.
 */
#include "engine/camera/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine::noise {

namespace {

// A fixed shuffle of 0..255 (from a small linear congruential generator), doubled to skip wrapping.
std::array<std::uint8_t, 512> BuildPermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x2545F491u;
    // Fisher-Yates shuffle: it only swaps entries, so every value 0..255 still occurs exactly
    // once.
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so the index comes from higher ones.
        int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    std::array<std::uint8_t, 512> out{};
    for (std::size_t i = 0; i < 512; ++i) out[i] = p[i & 255u];
    return out;
}

const std::array<std::uint8_t, 512>& Permutation() {
    // Built on the first call; the language makes this initialisation thread-safe.
    static const std::array<std::uint8_t, 512> table = BuildPermutation();
    return table;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible kink.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight unit-ish gradient directions.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7u) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float Perlin(float x, float y) {
    // NaN and infinity have no cell; 0.5 is the neutral value, which a shake turns into no offset.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The mask wraps negatives too: x = -0.5 floors to -1, giving index 255 and dx = 0.5. The
    // pattern therefore repeats every 256 units.
    const auto xi = static_cast<std::size_t>(static_cast<long long>(fx) & 255);
    const auto yi = static_cast<std::size_t>(static_cast<long long>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    const std::uint8_t aa = p[p[xi] + yi];
    const std::uint8_t ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi];
    const std::uint8_t bb = p[p[xi + 1] + yi + 1];
    const float x1 = Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1.0f, dy) - Gradient(aa, dx, dy));
    const float x2 = Gradient(ab, dx, dy - 1.0f) + u * (Gradient(bb, dx - 1.0f, dy - 1.0f) - Gradient(ab, dx, dy - 1.0f));
    const float value = x1 + v * (x2 - x1);  // within about [-1, 1]
    return std::clamp(value * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine::noise
