#pragma once
// Receives the weapon model's animation events: the fire clip's casing event throws a casing out.
#include "engine/anim/AnimatorTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tessaly::Brackwell {

class WeaponBehaviour;

class WeaponAnimationEventHandler final : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(WeaponAnimationEventHandler, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<WeaponAnimationEventHandler>&) {}

    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    void OnEjectCasing();

private:
    WeaponBehaviour* weapon = nullptr;
};

}  // namespace Tessaly::Brackwell
