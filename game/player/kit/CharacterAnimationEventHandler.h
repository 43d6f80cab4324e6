#pragma once
// On the arms' animated object: relays the animation events of the arms' clips, by the names the clips
// call, to the player's action controller. Events that arrive with no character are dropped.
#include "engine/anim/AnimatorTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tessaly::Brackwell {

class CharacterBehaviour;

class CharacterAnimationEventHandler final : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(CharacterAnimationEventHandler, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<CharacterAnimationEventHandler>&) {}

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
    void Awake() override;

    void OnEjectCasing();
    void OnAmmunitionFill(int amount);
    void OnSetActiveKnife(int active);
    void OnGrenade();
    void OnSetActiveMagazine(int active);
    void OnAnimationEndedBolt();
    void OnAnimationEndedReload();
    void OnAnimationEndedGrenadeThrow();
    void OnAnimationEndedMelee();
    void OnAnimationEndedInspect();
    void OnAnimationEndedHolster();
    void OnSlideBack(int back);

private:
    CharacterBehaviour* PlayerCharacter();

    engine::Ref<CharacterBehaviour> playerCharacter;
};

}  // namespace Tessaly::Brackwell
