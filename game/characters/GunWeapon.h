#pragma once
// An enemy's gun: its numbers (magazine, reload time, pellets, bursts, the attack record with damage,
// interval and sounds), its cartridges, the muzzle flash and the presentation of each shot (a tracer to
// the aim point, or to the wall it strikes first, with a hit or a later miss sound). Whether a shot hits
// is decided by the ranged attack; the gun only shows it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "framework/Timer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace Dorvane::Characters::Behaviours::NPC {

struct AttackData {
    float AttackDistance = 1.5f;
    KorvaKit::Utilities::Timer AttackInterval;
    float AttackRegisterDelay = 0.0f;
    int AttackDamage = 5;
    std::string AttackSFX;
    std::string HitSFX;
    std::string MissSFX;

    static void Reflect(engine::TypeBuilder<AttackData>& t);
};

class GunWeapon : public engine::Component {
    DORVANE_OBJECT(GunWeapon, engine::Component)

public:
    AttackData m_AttackData;
    int m_MaxAmmo = 10;  // -1: unlimited
    float m_ReloadTime = 2.0f;
    int m_ShotCount = 1;
    bool m_HasBurstShot = false;
    engine::Vec2 m_BurstShotCount{1.0f, 2.0f};  // whole shots: lower included, upper excluded
    float m_BurstShotInterval = 0.1f;
    engine::Ref<engine::SceneObject> m_BulletSpawnPos;
    engine::Ref<engine::ParticleSystem> m_Muzzle;
    std::uint32_t m_HitLayerMask = 1u;

    engine::Event<GunWeapon> OnShoot;

    static void Reflect(engine::TypeBuilder<GunWeapon>& t);

    void Awake() override;
    void Update() override;

    // One pellet of a shot aimed at `targetPosition`; `hitRegistered`: the shot already hurt the player.
    void Fire(const engine::Vec3& targetPosition, bool hitRegistered);
    int GetAttackDamage() const { return static_cast<int>(_damageMultiplier * static_cast<float>(m_AttackData.AttackDamage)); }
    bool HasInfiniteAmmo() const { return m_MaxAmmo == -1; }
    void Reload() { CurrentAmmo = m_MaxAmmo; }
    void SetDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    // The point a missing shot reaches: the first wall on its way, else the target.
    engine::Vec3 CheckForImpact(const engine::Vec3& target) const;

    KorvaKit::Utilities::Timer& AttackInterval() { return m_AttackData.AttackInterval; }
    engine::Vec3 MuzzlePosition() const;
    // Riders of a moving car shift where their shots' trails start, so the trail clears their own car.
    void SetBulletTrailForwardOffset(float offset) { bulletTrailForwardOffset = offset; }
    float BulletTrailForwardOffset() const { return bulletTrailForwardOffset; }
    engine::Vec3 BulletTrailStart() const;
    const engine::Vec3& LastShotEnd() const { return lastShotEnd; }

    int CurrentAmmo = 10;

private:
    float _damageMultiplier = 1.0f;
    float bulletTrailForwardOffset = 0.0f;
    engine::Vec3 lastShotEnd{0.0f};
};

}  // namespace Dorvane::Characters::Behaviours::NPC
