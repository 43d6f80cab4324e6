#pragma once
// An armed enemy's gun fight: once its alert hands it the player, it turns to the player each frame,
// waits for its first delay and its gun's attack interval, asks the shooting coordinator whether it may
// fire, and fires a shot or a burst. Each shot may hit by the enemy's accuracy and the player's
// vulnerability; a hit deals the gun's damage to the player at once, a miss goes beside the player's head.
// An empty magazine never fires: it reloads.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/Timer.h"
#include "game/characters/AlertTypes.h"

namespace engine {
class Animator;
}
namespace Dorvane::Characters {
class AICharacter;
class Bandit;
class IPlayerTarget;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AimIkUpdater;
class CoverBehaviour;
class EnemyHiveMind;
class GunWeapon;

class RangeAttackBehaviour : public engine::Component, public IAttackBehaviour {
    DORVANE_OBJECT(RangeAttackBehaviour, engine::Component)

public:
    KorvaKit::Utilities::Timer m_InitialFireDelay;
    float m_Accuracy = 0.5f;
    engine::Ref<GunWeapon> m_Weapon;
    bool m_CanTakeCover = false;

    engine::Event<RangeAttackBehaviour> OnFireCompleted;
    engine::Event<RangeAttackBehaviour> OnReloadCompleted;

protected:
    // The gun behaviour reports its reload's end through the base that owns the event.
    void RaiseReloadCompleted() const { OnReloadCompleted.Raise(); }

public:

    static void Reflect(engine::TypeBuilder<RangeAttackBehaviour>& t);

    void Start() override;
    void OnDestroy() override;

    void AttackTarget(engine::SceneObject* player) override;
    virtual void StartFiring();
    virtual void Fire();
    virtual void FireCompleted();

    bool HasAmmo() const;
    bool IsCapableOfShootingNow() const { return HasAmmo(); }
    bool CanTakeCover() const { return m_CanTakeCover; }
    CoverBehaviour* Cover() const { return _coverBehaviour.Get(); }
    void SetAccuracy(float accuracy) { m_Accuracy = accuracy; }
    void SetGunWeapon(GunWeapon* weapon);
    GunWeapon* Weapon() const { return m_Weapon.Get(); }
    engine::SceneObject* Target() const { return target.Get(); }
    bool IsFiring() const { return isFiring; }
    bool IsReloading() const { return isReloading; }
    bool WeaponReadyToShoot() const { return weaponReadyToShoot; }
    int ShotsFired() const { return shotsFired; }
    int HitsDealt() const { return hitsDealt; }

protected:
    virtual void AttackTargetInternal(engine::SceneObject* player);
    void RotateTowardsTarget(float dt);
    IPlayerTarget* Player() const;

    engine::Ref<Characters::Bandit> _bandit;
    engine::Ref<Characters::AICharacter> _aiCharacter;
    engine::Ref<AimIkUpdater> _aimIkUpdater;
    engine::Ref<CoverBehaviour> _coverBehaviour;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SceneObject> target;
    bool weaponReadyToShoot = false;
    bool _readyToShoot = false;
    bool isFiring = false;
    bool isReloading = false;
    bool preferLeftShooting = false;
    int _fireCount = 0;
    int shotsFired = 0;
    int hitsDealt = 0;
    engine::Tween _burstTween;

private:
    void BurstShot();
    int burstRemaining = 0;
};

class GunAttackBehaviour : public RangeAttackBehaviour {
    DORVANE_OBJECT(GunAttackBehaviour, RangeAttackBehaviour)

public:
    static constexpr float DELAY_FOR_SHOOTING_AFTER_TAKING_DAMAGE = 0.3f;

    bool CanShoot = true;
    bool m_SkipReloadAnimation = false;

    static void Reflect(engine::TypeBuilder<GunAttackBehaviour>& t);

    void Start() override;
    void Update() override;
    void StartFiring() override;
    void FireCompleted() override;

    void ReloadIfNeeded();
    void ReloadCompleted();
    void ForceReloadComplete() { ReloadCompleted(); }

private:
    bool HoldsCoverPlace() const;

    engine::Ref<EnemyHiveMind> _enemyHiveMind;
    float _lastDamageTakenAt = -1000.0f;
    engine::Tween reloadDone;
    engine::Tween reloadAim;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
