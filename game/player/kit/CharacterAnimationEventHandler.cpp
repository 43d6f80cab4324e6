/*
 * Passes events from the arms' animation clips to the player's character. Each event arrives with
 * a function name, which is matched against the known names and sent to a small forwarding method,
 * and that method calls its counterpart on CharacterBehaviour. The character is found through the
 * game mode service and remembered, so the lookup is repeated only while there is none.
 */
#include "game/player/kit/CharacterAnimationEventHandler.h"

#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"

#include <string_view>

namespace Tessaly::Brackwell {

// Only an early attempt at the lookup, with its result ignored. If the service or the player is
// not ready yet, a later event tries again.
void CharacterAnimationEventHandler::Awake() { PlayerCharacter(); }

CharacterBehaviour* CharacterAnimationEventHandler::PlayerCharacter() {
    // Also true once a remembered character is gone, so a respawned player is picked up. Any
    // missing link in the chain leaves the reference empty, and the caller gets null.
    if (!playerCharacter)
        if (ServiceLocator* registry = ServiceLocator::Current())
            if (auto* gameMode = registry->TryGet<IGameModeService>()) playerCharacter = gameMode->GetPlayerCharacter();
    return playerCharacter.Get();
}

void CharacterAnimationEventHandler::OnAnimationEvent(const engine::AnimationEvent& event) {
    // The names are compared as exact, case-sensitive text and must match those written in the
    // clips. A name that matches none is ignored.
    const std::string_view name = event.functionName;
    // Read for every event but passed on only for ammunition, knife, magazine and slide.
    const int value = event.intParameter;
    if (name == "OnEjectCasing") OnEjectCasing();
    else if (name == "OnAmmunitionFill") OnAmmunitionFill(value);
    else if (name == "OnSetActiveKnife") OnSetActiveKnife(value);
    else if (name == "OnGrenade") OnGrenade();
    else if (name == "OnSetActiveMagazine") OnSetActiveMagazine(value);
    else if (name == "OnAnimationEndedBolt") OnAnimationEndedBolt();
    else if (name == "OnAnimationEndedReload") OnAnimationEndedReload();
    else if (name == "OnAnimationEndedGrenadeThrow") OnAnimationEndedGrenadeThrow();
    else if (name == "OnAnimationEndedMelee") OnAnimationEndedMelee();
    else if (name == "OnAnimationEndedInspect") OnAnimationEndedInspect();
    else if (name == "OnAnimationEndedHolster") OnAnimationEndedHolster();
    else if (name == "OnSlideBack") OnSlideBack(value);
}

// Like the forwarders below, it fetches the character anew for each event and drops the event when
// there is none.
void CharacterAnimationEventHandler::OnEjectCasing() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->EjectCasing();
}
void CharacterAnimationEventHandler::OnAmmunitionFill(int amount) {
    if (CharacterBehaviour* c = PlayerCharacter()) c->FillAmmunition(amount);
}
void CharacterAnimationEventHandler::OnSetActiveKnife(int active) {
    if (CharacterBehaviour* c = PlayerCharacter()) c->SetActiveKnife(active);
}
void CharacterAnimationEventHandler::OnGrenade() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->Grenade();
}
void CharacterAnimationEventHandler::OnSetActiveMagazine(int active) {
    if (CharacterBehaviour* c = PlayerCharacter()) c->SetActiveMagazine(active);
}
void CharacterAnimationEventHandler::OnAnimationEndedBolt() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedBolt();
}
void CharacterAnimationEventHandler::OnAnimationEndedReload() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedReload();
}
void CharacterAnimationEventHandler::OnAnimationEndedGrenadeThrow() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedGrenadeThrow();
}
void CharacterAnimationEventHandler::OnAnimationEndedMelee() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedMelee();
}
void CharacterAnimationEventHandler::OnAnimationEndedInspect() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedInspect();
}
void CharacterAnimationEventHandler::OnAnimationEndedHolster() {
    if (CharacterBehaviour* c = PlayerCharacter()) c->AnimationEndedHolster();
}
void CharacterAnimationEventHandler::OnSlideBack(int back) {
    if (CharacterBehaviour* c = PlayerCharacter()) c->SetSlideBack(back);
}

}  // namespace Tessaly::Brackwell
