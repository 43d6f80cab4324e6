#pragma once
// The turntable a previewed weapon (or character) sits on: it spins about its own up axis at Speed
// degrees a second unless paused, can be boosted for a moment (an upgrade's feedback) and put back to
// its initial angle. WeaponRotatorHelper::DoSpeed tweens its speed.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

namespace Dorvane {

class ItemRotator : public engine::Component {
    DORVANE_OBJECT(ItemRotator, engine::Component)

public:
    bool Pause = false;
    float Speed = 90.0f;
    float BoostSpeed = 180.0f;
    float m_BoostDuration = 0.5f;
    engine::Vec3 m_InitialRotation{0.0f};
    bool m_LocalRotation = true;

    static void Reflect(engine::TypeBuilder<ItemRotator>& t);

    void SetSpeed(float speed) { Speed = speed; }
    float GetSpeed() const { return Speed; }
    // Spins at BoostSpeed for m_BoostDuration, then back to the speed it had; a boost under way restarts.
    void Boost();
    // Back to the initial angle (in world space); a boost under way stops where it is.
    void Reset();
    bool Boosting() const { return boost.IsActive() && boost.IsPlaying(); }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence boost;
};

struct WeaponRotatorHelper {
    // Tweens the rotator's Speed to `endValue` over `duration` seconds.
    static engine::Tween DoSpeed(ItemRotator& item, float endValue, float duration);
};

}  // namespace Dorvane
