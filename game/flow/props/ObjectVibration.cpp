/*
 * Computes a smooth pseudo-random offset from the running time and writes it as the object's local
 * position. Shake2D holds no state: the same time and settings give the same offset, so objects
 * with equal settings tremble in step.
 */
#include "game/flow/props/ObjectVibration.h"

#include "engine/camera/Noise.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace Dorvane {

namespace {
// A rate of exactly 1 would divide the time by zero; the noise then reads as if it were just below.
float TimeDivisor(float rate) {
    // Dividing by 1 - rate makes time run faster as the rate nears 1 from below: 0.5 doubles it,
    // 0.98 multiplies it by 50.
    const float divisor = 1.0f - rate;
    constexpr float kSmallest = 1e-4f;
    if (std::fabs(divisor) >= kSmallest) return divisor;
    return divisor < 0.0f ? -kSmallest : kSmallest;
}
}  // namespace

engine::Vec2 NoiseGen::Shake2D(float amplitude, float frequency, int octaves, float persistance, float lacunarity,
                               float burstFrequency, int burstContrast, float time) {
    const float b = time / TimeDivisor(burstFrequency);
    // The power thins the bursts out: with contrast 2 a noise value of 0.9 stays at 0.81, while
    // 0.3 drops to 0.09.
    const float burst = std::pow(engine::noise::Perlin(b, b), static_cast<float>(burstContrast));
    engine::Vec2 sum{0.0f};
    float total = 0.0f;
    float weight = 1.0f;
    float f = frequency;
    for (int layer = 0; layer < octaves; ++layer) {
        const float c = time / TimeDivisor(f) / 10.0f;
        // The two samples walk along different lines of the noise, so x and y do not move
        // together.
        const float p = engine::noise::Perlin(c, 0.5f);
        const float q = engine::noise::Perlin(0.5f, c);
        sum.x += weight * (2.0f * (p + 0.0352f) - 1.0f);
        sum.y += weight * (2.0f * (q + 0.0345f) - 1.0f);
        total += weight;
        weight *= persistance;
        f *= lacunarity;
    }
    // Zero octaves leave no weight to divide by.
    if (total == 0.0f) return engine::Vec2(0.0f);
    return sum * burst / total * amplitude;
}

void ObjectVibrationEffect::Reflect(engine::TypeBuilder<ObjectVibrationEffect>& t) {
    t.Field("amplitude", &ObjectVibrationEffect::amplitude);
    t.Field("frequency", &ObjectVibrationEffect::frequency);
    t.Field("octaves", &ObjectVibrationEffect::octaves);
    t.Field("persistance", &ObjectVibrationEffect::persistance);
    t.Field("lacunarity", &ObjectVibrationEffect::lacunarity);
    t.Field("burstFrequency", &ObjectVibrationEffect::burstFrequency);
    t.Field("burstContrast", &ObjectVibrationEffect::burstContrast);
}

void ObjectVibrationEffect::Update() {
    const float time = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    const engine::Vec2 v = NoiseGen::Shake2D(amplitude, frequency, octaves, persistance, lacunarity, burstFrequency, burstContrast, time);
    // Replaces the whole local position, z included, so a resting place has to come from a parent
    // object.
    GetTransform().SetLocalPosition({v.x, v.y, 0.0f});
}

}  // namespace Dorvane
