/*
 * Spins an object about its vertical axis, with a temporary speed boost built from tweens. Update
 * reads Speed every frame, and the boost works purely by changing that field, so the two need no
 * other link. Enabling the object applies the initial rotation again.
 */
#include "game/player/ItemRotator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Dorvane {

void ItemRotator::Reflect(engine::TypeBuilder<ItemRotator>& t) {
    t.Field("Pause", &ItemRotator::Pause)
        .Field("Speed", &ItemRotator::Speed)
        .Field("BoostSpeed", &ItemRotator::BoostSpeed)
        .Field("m_BoostDuration", &ItemRotator::m_BoostDuration)
        .Field("m_InitialRotation", &ItemRotator::m_InitialRotation)
        .Field("m_LocalRotation", &ItemRotator::m_LocalRotation);
}

engine::Tween WeaponRotatorHelper::DoSpeed(ItemRotator& item, float endValue, float duration) {
    // The tween may outlive this call, so its lambdas hold a Ref and test it before each use.
    engine::Ref<ItemRotator> target(&item);
    return engine::Tweens::To<float>([target] { return target ? target->GetSpeed() : 0.0f; },
                                     [target](float v) {
                                         if (target) target->SetSpeed(v);
                                     },
                                     endValue, duration)
        .SetLink(item.Life());
}

void ItemRotator::OnEnable() {
    engine::Transform& t = GetTransform();
    if (m_LocalRotation) t.SetLocalEulerAngles(m_InitialRotation);
    else t.SetEulerAngles(m_InitialRotation);
}

void ItemRotator::Update() {
    if (Pause) return;
    engine::Transform& t = GetTransform();
    t.Rotate(engine::Vec3(0.0f, Speed * GetWorld().GetTime().DeltaTime(), 0.0f));
    const engine::Vec3 euler = t.LocalEulerAngles();
    // Only the yaw is kept, so any tilt from the initial rotation lasts until the first unpaused
    // update.
    t.SetLocalEulerAngles({0.0f, euler.y, 0.0f});
}

void ItemRotator::Boost() {
    // Restarting reuses the stored sequence. Building a new one here would read the boosted Speed
    // as the speed to return to.
    if (Boosting()) {
        boost.Restart();
        return;
    }
    const float speedBefore = Speed;
    // With the defaults, Speed climbs from 90 to 180 in 0.1 s, holds for 0.5 s and returns in 0.1
    // s, 0.7 s in all.
    boost = engine::Tweens::Sequence()
                .Append(WeaponRotatorHelper::DoSpeed(*this, BoostSpeed, 0.1f))
                .AppendInterval(m_BoostDuration)
                .Append(WeaponRotatorHelper::DoSpeed(*this, speedBefore, 0.1f))
                .SetLink(Life());
}

void ItemRotator::Reset() {
    GetTransform().SetEulerAngles(m_InitialRotation);
    if (boost.IsActive()) boost.Kill();
    boost = {};
}

void ItemRotator::OnDestroy() {
    if (boost.IsActive()) boost.Kill();
}

}  // namespace Dorvane
