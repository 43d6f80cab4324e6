#pragma once
// An object that trembles: layered noise with bursts, written as its local position every frame.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Dorvane {

class NoiseGen {
public:
    NoiseGen() = delete;
    // Layered 2D noise: each layer weighs `persistance` times the one before and runs `lacunarity` times
    // faster; the sum is normalised by the weights and scaled by a burst envelope and `amplitude`.
    static engine::Vec2 Shake2D(float amplitude, float frequency, int octaves, float persistance, float lacunarity,
                                float burstFrequency, int burstContrast, float time);
};

class ObjectVibrationEffect : public engine::Component {
    DORVANE_OBJECT(ObjectVibrationEffect, engine::Component)

public:
    float amplitude = 1.0f;
    float frequency = 0.98f;
    int octaves = 2;
    float persistance = 0.2f;
    float lacunarity = 20.0f;
    float burstFrequency = 0.5f;
    int burstContrast = 2;

    static void Reflect(engine::TypeBuilder<ObjectVibrationEffect>& t);

    void Update() override;
};

}  // namespace Dorvane
