/*
 * Listens to the gun's shot event while enabled and answers a shot with a turn tween on the chosen
 * part. Without a gun on the object nothing is subscribed.
 */
#include "game/player/RotateOnShoot.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Ease.h"
#include "game/characters/GunWeapon.h"

namespace Dorvane {

void RotateOnShoot::Reflect(engine::TypeBuilder<RotateOnShoot>& t) {
    t.Field("m_ObjectToRotate", &RotateOnShoot::m_ObjectToRotate).Field("m_RotationSpeed", &RotateOnShoot::m_RotationSpeed);
}

void RotateOnShoot::Awake() { _gunWeapon = GetComponent<Characters::Behaviours::NPC::GunWeapon>(); }

void RotateOnShoot::OnEnable() {
    if (_gunWeapon) shotSubscription = _gunWeapon->OnShoot.Subscribe([this] { OnShoot(); });
}

void RotateOnShoot::OnDisable() { shotSubscription = {}; }

void RotateOnShoot::OnShoot() {
    // The running turn is stopped before the angle is read, so the next one starts from where the
    // part stands.
    _rotationTween.Kill();
    if (!m_ObjectToRotate) return;
    engine::Transform& part = m_ObjectToRotate->GetTransform();
    const engine::Vec3 euler = part.LocalEulerAngles();
    // A z of 30 is sent to 390, which FastBeyond360 keeps as a whole turn. At 720 degrees per
    // second that takes 0.5 seconds.
    _rotationTween = engine::DOLocalRotate(part, {euler.x, euler.y, euler.z + 360.0f}, m_RotationSpeed, engine::RotateMode::FastBeyond360)
                         .SetSpeedBased()
                         .SetEase(engine::Ease::OutBack);
}

bool RotateOnShoot::IsTurning() const { return _rotationTween.IsActive(); }

}  // namespace Dorvane
