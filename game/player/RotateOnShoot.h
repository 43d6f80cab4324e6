#pragma once
// On an enemy gun: every shot spins a part a full turn about its forward axis, eased out-back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Dorvane::Characters::Behaviours::NPC {
class GunWeapon;
}

namespace Dorvane {

class RotateOnShoot final : public engine::Component {
    DORVANE_OBJECT(RotateOnShoot, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_ObjectToRotate;
    // Degrees per second.
    float m_RotationSpeed = 720.0f;

    static void Reflect(engine::TypeBuilder<RotateOnShoot>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnShoot();
    bool IsTurning() const;

private:
    Characters::Behaviours::NPC::GunWeapon* _gunWeapon = nullptr;
    engine::Tween _rotationTween;
    engine::Subscription shotSubscription;
};

}  // namespace Dorvane
