#pragma once
// A blast. It goes off once: plays its sound and a haptic, finds every object within its radius that
// has an explosion response (one sphere query of at most 20 colliders), lets each unshielded response
// take its damage and push once, shakes the camera and reports to the current room and to its
// listeners. Chained blasts run inside the first one's loop, each with its own collider buffer.
#include "engine/core/Component.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Dorvane {

class ExplosionBehaviour : public engine::Component {
    DORVANE_OBJECT(ExplosionBehaviour, engine::Component)

public:
    static constexpr int _maxColliders = 20;

    std::uint32_t m_HitLayer = 0xFFFFFFFFu;
    std::uint32_t m_ObstacleLayerMask = 1u;
    bool m_IgnoreObstacles = false;
    int m_DamageAmount = 100;
    float m_Radius = 4.0f;
    float m_ExplosionForce = 10.0f;
    std::string m_ExplosionSFX;

    engine::Event<ExplosionBehaviour> OnExploded;

    // Where blasts shake the camera (the player's camera-shake service fills it); without one the
    // scene's CameraShaker shakes, less with distance.
    using ShakeSink = std::function<void(const engine::Vec3& position, float power, float roughness, float fadeOut,
                                         const engine::Vec3& rotationInfluence)>;
    static void SetShakeSink(ShakeSink sink);

    static void Reflect(engine::TypeBuilder<ExplosionBehaviour>& t);

    void Start() override;

    void Explode();

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    bool IsAlreadyExploded() const { return exploded; }
    void SetIsAlreadyExploded(bool value) { exploded = value; }
    // The damage each object reached takes (after the level's scaling).
    int DamageAmount() const { return m_DamageAmount; }

private:
    void ScaleDamageOnce();
    void Shake(const engine::Vec3& position) const;

    bool exploded = false;
    bool damageScaled = false;
};

}  // namespace Dorvane
