/*
 * Reduces the world's lights to the values the scene pass shades with, and fits the sun's shadow
 * box around a camera. GatherLighting's unit towardSun is the direction FitShadowFrame expects.
 * Neither keeps state between calls, so unchanged input gives an equal matrix, and a shadow
 * picture drawn for it can be kept.
 */
#include "engine/render/SceneLighting.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {
float Strength(const Vec3& radiance) { return std::max({radiance.x, radiance.y, radiance.z}); }
}  // namespace

SceneLighting GatherLighting(World& world) {
    std::vector<const Light*> lights;
    if (const RenderSystem* system = world.GetSystem<RenderSystem>())
        system->Lights().ForEach([&lights](Light& l) { lights.push_back(&l); });
    else
        for (const Light* l : world.FindObjectsOfType<Light>())
            if (l->IsActiveAndEnabled()) lights.push_back(l);

    SceneLighting out;
    const Light* sun = nullptr;
    // The comparison is strict, so of two equally strong candidates the first stays the sun.
    for (const Light* light : lights) {
        out.lit = true;
        if (light->Type() == LightType::Ambient) {
            out.ambient += light->Radiance();
        } else if (sun == nullptr || Strength(light->Radiance()) > Strength(sun->Radiance())) {
            sun = light;
        }
    }
    // Needs a second pass because the sun is known only once every light has been compared. A fill
    // light of radiance 0.4 adds 0.2.
    for (const Light* light : lights)
        if (light->Type() == LightType::Directional && light != sun) out.ambient += light->Radiance() * 0.5f;
    if (sun != nullptr) {
        out.sunColor = sun->Radiance();
        const Vec3 d = sun->DirectionToLight();
        const float len = glm::length(d);
        out.towardSun = len > 1e-6f ? d / len : Vec3(0.0f, 1.0f, 0.0f);
        out.shadows = sun->Shadows();
        out.shadowStrength = sun->ShadowStrength();
        out.shadowCasters = sun->m_ShadowCasterLayers;
    }
    return out;
}

ShadowFrame FitShadowFrame(const Camera& camera, const Vec3& towardSun, float distance, float reach, int mapSize) {
    const float nearPlane = camera.NearClipPlane();
    // Stays at least 0.01 beyond the near plane, so a short distance cannot turn the view volume
    // inside out.
    const float farPlane = std::max(nearPlane + 0.01f, std::min(camera.FarClipPlane(), distance));
    std::array<Vec3, 8> corners;
    // The bits of i choose the corner: 5 is right, bottom, far.
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] =
            camera.ViewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? farPlane : nearPlane});
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::max(std::ceil(radius * 16.0f) / 16.0f, 0.5f);  // steady under tiny changes of the lens

    // An up vector parallel to the view direction would leave lookAt without a sideways axis.
    const Vec3 up = std::fabs(towardSun.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // With radius 20 and reach 50 the eye stands 70 from the centre and the box is 90 deep, ending
    // 20 behind the centre.
    const float back = radius + reach;
    const Mat4 view = glm::lookAt(centre + towardSun * back, centre, up);
    const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
    Mat4 viewProjection = projection * view;

    // Whole texels: the world's origin lands on a texel corner of the map.
    const float half = static_cast<float>(std::max(mapSize, 1)) * 0.5f;
    // Clip space is 2 wide, so half the map size converts it to texels. An origin at 10.3 texels
    // is moved by -0.3; depth is untouched.
    const Vec4 origin = viewProjection * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec2 texel(origin.x * half, origin.y * half);
    const Vec2 offset = (glm::round(texel) - texel) / half;
    viewProjection = glm::translate(Mat4(1.0f), Vec3(offset, 0.0f)) * viewProjection;

    ShadowFrame frame;
    frame.viewProjection = viewProjection;
    frame.texelWorldSize = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    return frame;
}

}  // namespace engine::render
