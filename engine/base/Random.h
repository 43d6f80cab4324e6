#pragma once
// The engine's global random generator. The game never seeds it; `--seed` and the test harness do, so
// a run can be replayed.
#include <cstdint>
#include <optional>

namespace engine::random {

void Seed(std::uint64_t seed);
// The seed last given to Seed(), if any.
std::optional<std::uint64_t> CurrentSeed();
// Reseeds from the wall clock and forgets the explicit seed.
void Unseed();
// Uniform in [0, 1).
float Value();
// Uniform in [min, max] for floats.
float Range(float min, float max);
// Uniform integer in [min, max) (max exclusive); returns min when max <= min.
int Range(int min, int max);
// Uniform on 32 bits.
std::uint32_t Bits();

}  // namespace engine::random
