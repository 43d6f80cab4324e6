#pragma once
// What lights the scene pass in a frame, read from the world's enabled lights without touching OpenGL:
// the ambient light (every ambient light added up), the sun (the strongest directional light; any other
// directional light adds to the ambient by its strength, as a fill light), and the sun's shadow mode.
// Also the matrix of the sun's shadow map around a camera's view.
#include "engine/base/Math.h"
#include "engine/render/Light.h"

#include <cstdint>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

struct SceneLighting {
    bool lit = false;  // no enabled light: the renderer's fixed default shading
    Vec3 ambient{0.0f};
    Vec3 sunColor{0.0f};                // colour × intensity; zero without a directional light
    Vec3 towardSun{0.0f, 1.0f, 0.0f};   // unit
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    std::uint32_t shadowCasters = 0xFFFFFFFFu;  // layers
};

SceneLighting GatherLighting(World& world);

struct ShadowFrame {
    Mat4 viewProjection{1.0f};  // world to the map's clip space
    float texelWorldSize = 0.0f;
};

// An orthographic box along the sun that holds the camera's view out to `distance` (its far plane when
// nearer) and, towards the sun, whatever stands up to `reach` beyond it and may cast into the view. The
// box is a sphere's, so it keeps its size as the camera turns, and moves in whole map texels, so
// shadow edges stand still while the camera moves.
ShadowFrame FitShadowFrame(const Camera& camera, const Vec3& towardSun, float distance, float reach, int mapSize);

}  // namespace engine::render
