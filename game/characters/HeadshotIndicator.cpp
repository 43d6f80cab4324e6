/*
 * Links a head's DamageReceiver to the headshot reactions: Awake finds the receiver on the same
 * object and subscribes to its health reaching zero, and OnHeadshot runs when that event is
 * raised.
 */
#include "game/characters/HeadshotIndicator.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/NumberPoolController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"

namespace Dorvane::Characters {

void HeadshotIndicator::Awake() {
    receiver.Reset(GetComponent<DamageReceiver>());
    // Without a receiver there is nothing to subscribe to, so the head logs the error and never
    // reports a headshot.
    if (!receiver) {
        engine::log::Error("HeadshotIndicator on \"{}\" has no DamageReceiver beside it", GetObject().Path());
        return;
    }
    receiver->SetDamageNumberType(DamageReceiver::DamageNumberType::Head);
    Listen(receiver->OnHealthReachedZero, [this](DamageReceiver&) { OnHeadshot(); });
}

void HeadshotIndicator::OnHeadshot() {
    // The manager, its objective and the number pool may each be absent; the sound plays
    // regardless.
    if (auto* objectives = Objectives::ObjectiveManager::Instance(); objectives && objectives->HeadshotObjective())
        objectives->HeadshotObjective()->IncreaseHeadshotCount();
    if (NumberPoolController* numbers = NumberPoolController::Instance())
        numbers->ShowHeadshot(GetTransform().Position() + engine::Vec3(0.0f, 0.5f, 0.0f));
    CharacterSounds::PlayHeadShot();
}

}  // namespace Dorvane::Characters
