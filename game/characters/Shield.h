#pragma once
// The shield bandit's ballistic shield and his cycle behind it: he stays hidden, steps out to fire a drawn
// number of bursts, and hides again; his gun may fire only while he is out. Bullets on the shield hurt
// the shield (an armour piece that passes half of each hit to the part it covers) and play a hit
// reaction that depends on whether he is aimed. Shot off, the shield's animation layers and aim rig fade
// out and his ordinary aim rig takes over.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Timer.h"

#include <functional>

namespace engine {
class Animator;
class Rig;
}  // namespace engine
namespace Dorvane::Characters {
class Armor;
class DamageReceiver;
class HitEffect;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AimIkUpdater;
class CoverBehaviour;
class GunAttackBehaviour;

class Shield : public engine::Component {
    DORVANE_OBJECT(Shield, engine::Component)

public:
    engine::Ref<engine::Rig> m_AimIK;
    engine::Ref<engine::Rig> m_ShieldIK;
    engine::Vec2 m_NoOfShot{2.0f, 4.0f};            // bursts: lower included, upper excluded
    engine::Vec2 m_DelayBetweenShots{0.4f, 0.8f};   // seconds, both ends included
    engine::Vec2 m_CoverDuration{1.5f, 2.5f};       // seconds hidden, both ends included
    float m_AimingDuration = 0.4f;
    float m_HidingDuration = 0.4f;

    static void Reflect(engine::TypeBuilder<Shield>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void Aim(std::function<void()> onComplete);
    void HideBehindShield(std::function<void()> onComplete);

    bool IsAimed() const { return _isAimed; }
    int BurstsThisExposure() const { return _noOfShot; }
    int BurstsFired() const { return _shotsFired; }
    bool IsDetached() const { return detached; }

private:
    void OnBurst();
    void OnShieldDamaged();
    void OnDetach();
    void SetLayer(int layer, float weight);
    float LayerWeight(int layer) const;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<GunAttackBehaviour> _gunAttackBehaviour;
    engine::Ref<Armor> _armor;
    engine::Ref<AimIkUpdater> _aimIkUpdater;
    engine::Ref<HitEffect> _hitEffect;
    engine::Ref<DamageReceiver> _damageReceiver;
    engine::Ref<CoverBehaviour> _coverBehaviour;
    bool _forceCoverOnce = false;
    bool _isAimed = false;
    int _noOfShot = 0;
    int _shotsFired = 0;
    engine::Tween _aimingTween;
    engine::Tween _hidingTween;
    engine::Tween _hidingDelay;
    KorvaKit::Utilities::Timer _shootingDelayTimer;
    KorvaKit::Utilities::Timer _coverTimer;
    bool detached = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
