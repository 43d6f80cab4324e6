#pragma once
// The pooled bullet of the player's weapon: launched at the muzzle with its damage, spawn point and
// fall-off; the body part it strikes applies the damage. On a hit it shows the surface's impact effect,
// marks practice targets, barrels and gas tanks as hit, and goes back to its weapon's pool when its
// removal timer ends (or is destroyed when it has no pool).
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "game/characters/DamageSource.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace Tessaly::Brackwell {
class LightSource;
}

namespace Tessaly::Brackwell::Legacy {

// Where a projectile goes back to.
class IProjectilePool {
public:
    virtual ~IProjectilePool() = default;
    virtual void ReturnProjectile(engine::SceneObject& projectile) = 0;
};

class Projectile final : public engine::Component, public Dorvane::Characters::IDamageProjectile {
    DORVANE_OBJECT(Projectile, engine::Component)

public:
    // The physics layer of player projectiles: body parts react only to it.
    static constexpr int kLayer = 15;

    float m_DestroyAfter = 1.0f;
    bool m_DestroyOnImpact = false;
    float m_MinDestroyTime = 0.0f;
    float m_MaxDestroyTime = 0.0f;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::TrailRenderer> m_TrailRenderer;
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;
    engine::Ref<LightSource> m_PointLight;
    engine::Ref<engine::ParticleSystem> m_Particle;
    engine::Ref<engine::ParticleSystem> m_SpeedLineParticle;
    engine::Ref<engine::Collider> m_Collider;

    engine::Event<Projectile> OnImpact;

    // Filled by the mission's kill camera; without one no speed line.
    static std::function<bool()> KillCameraActive;
    // Where impact effects go instead of the scene's ImpactParticles (tests listen here).
    static std::function<bool(const std::string& tag, const engine::Vec3& position, const engine::Vec3& normal)> ShowImpact;
    // Shows the impact effect of a surface tag at a point facing a normal, with its sound; true when one was shown.
    static bool ShowImpactEffect(const std::string& tag, const engine::Vec3& position, const engine::Vec3& normal);

    static void Reflect(engine::TypeBuilder<Projectile>& t);

    int DamageAmount() const { return damageAmount; }
    const engine::Vec3& SpawnPos() const { return spawnPos; }
    // The damage at `hitPos`: the fall-off curve at the distance from the spawn point times the damage,
    // raised to a whole number; without a curve, the damage.
    int GetDamageAmountWithFallOff(const engine::Vec3& hitPos) const;

    void Toggle(bool isOn);
    // Back to the pool, or destroyed without one.
    void SmartDestroy();
    void SetPool(IProjectilePool* pool) { poolParent = pool; }
    void SetFalloffData(std::optional<engine::AnimationCurve> curve) { fallOffCurve = std::move(curve); }
    void SetDamageAmount(int value) { damageAmount = value; }
    void SetSpawnPos(const engine::Vec3& position) { spawnPos = position; }
    // True while its parts are switched on (flying, not hidden by a hit).
    bool IsShown() const { return shown; }

    // IDamageProjectile: what the body part it strikes reads.
    int DamageAt(const engine::Vec3& hitPosition) const override { return GetDamageAmountWithFallOff(hitPosition); }
    engine::Vec3 SpawnPosition() const override { return spawnPos; }
    engine::Vec3 CurrentPosition() const override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine RemoveAfter(float seconds);

    int damageAmount = 0;
    engine::Vec3 spawnPos{0.0f};
    std::optional<engine::AnimationCurve> fallOffCurve;
    bool hasSpeedLineParticle = false;
    bool shown = false;
    IProjectilePool* poolParent = nullptr;
};

}  // namespace Tessaly::Brackwell::Legacy
