#pragma once
// Helper: vector and colour setters, remapping, layer-mask tests and curve points.
#include "engine/base/Math.h"

#include <cstdint>
#include <random>
#include <span>

namespace KorvaKit::Utilities::Helper {

// Each returns a modified copy.
inline engine::Vec3 ChangeX(engine::Vec3 v, float newX) { return {newX, v.y, v.z}; }
inline engine::Vec3 ChangeY(engine::Vec3 v, float newY) { return {v.x, newY, v.z}; }
inline engine::Vec3 ChangeZ(engine::Vec3 v, float newZ) { return {v.x, v.y, newZ}; }
inline engine::Vec3 ChangeXY(engine::Vec3 v, float newX, float newY) { return {newX, newY, v.z}; }
inline engine::Vec3 ChangeYZ(engine::Vec3 v, float newY, float newZ) { return {v.x, newY, newZ}; }
inline engine::Vec3 ChangeXZ(engine::Vec3 v, float newX, float newZ) { return {newX, v.y, newZ}; }
inline engine::Color ChangeAlpha(engine::Color c, float alpha) {
    c.a = engine::math::Clamp01(alpha);
    return c;
}

// Unclamped; equal `fromMin` and `fromMax` give the float division's result.
inline float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    return (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}
// Clamped to the target range; equal `fromMin` and `fromMax` give `toMin`.
inline float RemapClamped(float value, float fromMin, float fromMax, float toMin, float toMax) {
    const float t = fromMin == fromMax ? 0.0f : engine::math::Clamp01((value - fromMin) / (fromMax - fromMin));
    return toMin + (toMax - toMin) * t;
}

// Layers are taken modulo 32. IsInLayerMask: setting the layer's bit leaves the mask unchanged.
inline bool IsInLayerMask(int layer, std::int32_t layerMask) {
    const auto mask = static_cast<std::uint32_t>(layerMask);
    return (mask | (1u << (layer & 31))) == mask;
}
// The mask AND the layer's bit, read as a signed 32-bit number, is positive; so layer 31 never counts.
inline bool Includes(std::int32_t mask, int layer) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) & (1u << (layer & 31))) > 0;
}

engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3);
// Uses the first four points; fewer throw std::out_of_range.
engine::Vec3 CalculateCubicBezierPoint(float t, std::span<const engine::Vec3> points);

// The generator's next double in [0, 1), scaled into [min, max).
template <typename Generator>
float NextFloat(Generator& rand, float min, float max) {
    return static_cast<float>(std::generate_canonical<double, 53>(rand) * (static_cast<double>(max) - min) + min);
}

}  // namespace KorvaKit::Utilities::Helper
