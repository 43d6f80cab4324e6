/*
 * Runs the stops on the player's route: a zone receives a completion function through Interact,
 * does its task and then calls it. Item pickups share one course: the prompt's button calls
 * PickupItem, the item flies to the player, the OnItemPickedUp hook applies a subclass's effect,
 * and the completion follows after a delay. The grenade zone waits for a throw, and the door zone
 * looks for a door with a ray and opens it. Zones that store the completion run it through
 * RunOnce.
 */
#include "game/flow/setpieces/InteractionZones.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/UIPanel.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/Doors.h"
#include "game/player/Player.h"
#include "game/services/AudioManager.h"
#include "game/ui/hud/OnScreenButton.h"
#include "game/ui/hud/TouchControls.h"

namespace Dorvane {

void ContinuousRotationHandler::Reflect(engine::TypeBuilder<ContinuousRotationHandler>& t) {
    t.Field("m_Target", &ContinuousRotationHandler::m_Target);
    t.Field("m_Duration", &ContinuousRotationHandler::m_Duration);
}

void ContinuousRotationHandler::Start() { StartRotation(); }

void ContinuousRotationHandler::StartRotation() {
    auto* target = m_Target.Get();
    if (!target) return;
    _rotationTween.Kill();
    // The 360 degrees are added to the present pose; as an absolute angle they would equal 0.
    // Linear ease and endless restarts (-1) join the laps without a visible change of speed.
    _rotationTween = engine::DOLocalRotate(target->GetTransform(), {0.0f, 360.0f, 0.0f}, m_Duration, engine::RotateMode::LocalAxisAdd)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart);
}

void ContinuousRotationHandler::StopRotation() { _rotationTween.Kill(); }

}  // namespace Dorvane

namespace Dorvane::Interactions {

void InteractionZone::Reflect(engine::TypeBuilder<InteractionZone>& t) {
    t.Field("m_TriggerEventLauncher", &InteractionZone::m_TriggerEventLauncher);
    t.Field("m_StandingPosition", &InteractionZone::m_StandingPosition);
    t.Field("m_LookAt", &InteractionZone::m_LookAt);
}

Characters::Player* InteractionZone::Player() {
    if (!_player.Get()) _player.Reset(Characters::Player::Instance());
    return _player.Get();
}

void InteractionZone::RunOnce(std::function<void()>& onComplete) {
    // The function is moved out and cleared before it runs, so a completion that starts the zone
    // again can store a new one without losing it, and a second call finds nothing to run.
    std::function<void()> run = std::move(onComplete);
    onComplete = nullptr;
    if (run) run();
}

void ItemPickupInteractionZone::Reflect(engine::TypeBuilder<ItemPickupInteractionZone>& t) {
    t.Field("m_ContinuousRotationHandler", &ItemPickupInteractionZone::m_ContinuousRotationHandler);
    t.Field("m_Item", &ItemPickupInteractionZone::m_Item);
    t.Field("m_PickupUI", &ItemPickupInteractionZone::m_PickupUI);
    t.Field("m_PickupButton", &ItemPickupInteractionZone::m_PickupButton);
    t.Field("m_DelayAfterPickup", &ItemPickupInteractionZone::m_DelayAfterPickup);
}

void ItemPickupInteractionZone::Interact(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    // An item is taken once: its trigger goes with the first entry.
    if (auto* trigger = m_TriggerEventLauncher.Get()) trigger->GetObject().SetActive(false);
    if (auto* prompt = m_PickupUI.Get()) prompt->Show();
    if (auto* button = m_PickupButton.Get()) button->OnClick.AddListener(Life(), [this] { PickupItem(); });
}

// Builds a fixed timeline: with the defaults the item is hidden at 0.25 s and the completion runs
// at 2.25 s. pickedUp is set first so that a second press cannot build another sequence.
void ItemPickupInteractionZone::PickupItem() {
    if (pickedUp) return;
    pickedUp = true;
    AudioManager::ButtonClick();
    if (auto* button = m_PickupButton.Get()) button->OnClick.RemoveAllListeners();
    if (auto* prompt = m_PickupUI.Get()) prompt->Hide();
    if (auto* spin = m_ContinuousRotationHandler.Get()) spin->StopRotation();

    // The goal is read once, so the item does not follow a player who moves on. With no player it
    // flies to a point above the zone itself.
    engine::Vec3 destination = GetTransform().Position();
    if (auto* player = Player()) destination = player->GetTransform().Position();
    destination += engine::Vec3(0.0f, kItemFlightHeight, 0.0f);

    _sequence = engine::Tweens::Sequence().SetLink(Life());
    if (auto* item = m_Item.Get()) {
        _sequence.Append(engine::DOMove(item->GetTransform(), destination, kItemFlightSeconds))
            .Join(engine::DOScale(item->GetTransform(), engine::Vec3(0.2f), kItemFlightSeconds));
    } else {
        // An empty interval of the same length keeps the timing equal when there is no item.
        _sequence.AppendInterval(kItemFlightSeconds);
    }
    // The hook runs before the delay is appended, so its effect, such as a weapon switch, comes
    // while the completion is still pending.
    _sequence.AppendCallback([this] {
        if (auto* item = m_Item.Get()) item->SetActive(false);
        OnItemPickedUp();
    });
    _sequence.AppendInterval(m_DelayAfterPickup);
    _sequence.OnComplete([this] { RunOnce(_onComplete); });
}

void GrenadePickupInteractionZone::Reflect(engine::TypeBuilder<GrenadePickupInteractionZone>& t) {
    t.Field("m_NextRoom", &GrenadePickupInteractionZone::m_NextRoom);
    t.Field("m_GrenadeAction", &GrenadePickupInteractionZone::m_GrenadeAction);
}

void GrenadePickupInteractionZone::OnItemPickedUp() {
    // Listening starts only after the pickup, so reaching the room without the grenade does not
    // arm the throw.
    if (auto* room = m_NextRoom.Get()) Listen(room->OnRoomReached, [this] { OnNextRoomRoomReached(); });
}

void GrenadePickupInteractionZone::OnNextRoomRoomReached() {
    if (armed) return;
    armed = true;
    if (auto* action = m_GrenadeAction.Get()) action->Activate();
}

void GunPickupInteractionZone::Reflect(engine::TypeBuilder<GunPickupInteractionZone>& t) {
    t.Field("m_WeaponIndex", &GunPickupInteractionZone::m_WeaponIndex);
}

void GunPickupInteractionZone::OnItemPickedUp() {
    if (auto* player = Player()) player->SwitchWeapon(m_WeaponIndex);
}

void GrenadeInterationZone::Reflect(engine::TypeBuilder<GrenadeInterationZone>& t) {
    t.Field("m_GrenadeThrowButton", &GrenadeInterationZone::m_GrenadeThrowButton);
    t.Field("m_InteractionDuration", &GrenadeInterationZone::m_InteractionDuration);
}

void GrenadeInterationZone::Interact(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    auto* button = m_GrenadeThrowButton.Get();
    if (!button) {
        RunOnce(_onComplete);
        return;
    }
    // Subscribing before the button is shown means the first press cannot be missed.
    throwPerformed = button->Performed.Subscribe([this] { GrenadeThrowingPerformed(); });
    button->SetActive(true);
}

void GrenadeInterationZone::GrenadeThrowingPerformed() {
    // Dropping the subscription first keeps a further press from scheduling a second delay.
    throwPerformed.Reset();
    if (auto* button = m_GrenadeThrowButton.Get()) button->SetActive(false);
    engine::Tweens::DelayedCall(m_InteractionDuration, [this] { RunOnce(_onComplete); }).SetLink(Life());
}

}  // namespace Dorvane::Interactions

namespace Dorvane {

void DoorOpenInteraction::Reflect(engine::TypeBuilder<DoorOpenInteraction>& t) {
    t.Field("m_RaycastToDoorFrom", &DoorOpenInteraction::m_RaycastToDoorFrom);
    t.Field("m_LookAtAnimateTo", &DoorOpenInteraction::m_LookAtAnimateTo);
    t.Field("m_LookAtAnimateToDuration", &DoorOpenInteraction::m_LookAtAnimateToDuration);
    t.Field("m_DoorLayerMask", &DoorOpenInteraction::m_DoorLayerMask);
    t.Field("m_DoorOpenDelay", &DoorOpenInteraction::m_DoorOpenDelay);
}

GarageDoor* DoorOpenInteraction::FindDoor() const {
    auto* from = m_RaycastToDoorFrom.Get();
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!from || !physics) return nullptr;
    const engine::Transform& ray = from->GetTransform();
    auto hit = physics->RaycastSingle(ray.Position(), ray.Forward(), kRayLength, m_DoorLayerMask);
    if (!hit || !hit->object) return nullptr;
    // The component is sought on the hit object itself, so the door's collider has to sit on the
    // same object as its GarageDoor.
    return hit->object->GetComponent<GarageDoor>();
}

// The completion goes one of two ways: it is called here when no door is found or the door is gone
// after the delay, otherwise it is handed to GarageDoor::Open. The ray is cast before the delay,
// so the choice of door is fixed at the start.
void DoorOpenInteraction::Interact(std::function<void()> onComplete) {
    GarageDoor* door = FindDoor();
    if (!door) {
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<GarageDoor> doorRef(door);
    engine::Tweens::DelayedCall(
        m_DoorOpenDelay,
        [this, doorRef, onComplete = std::move(onComplete)]() mutable {
            GarageDoor* target = doorRef.Get();
            if (!target) {
                if (onComplete) onComplete();
                return;
            }
            target->Open(std::move(onComplete));
            auto* look = m_LookAt.Get();
            auto* to = m_LookAtAnimateTo.Get();
            // The glide is optional and runs beside the opening door; the completion does not wait
            // for it.
            if (look && to) engine::DOMove(look->GetTransform(), to->GetTransform().Position(), m_LookAtAnimateToDuration);
        },
        true)
        .SetLink(Life());
}

}  // namespace Dorvane
