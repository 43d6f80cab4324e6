/*
 * Swings, slides or lifts doors by starting tweens on local transforms, with no per-frame code of
 * its own. Two of the doors react to trigger events and set a flag before they move anything, so
 * repeated entries start no second tween. The other two move whenever a caller asks and keep no
 * open state. Reflected fields supply the angles, offsets, delays and durations. Delayed calls
 * capture the component, so each is linked to its life.
 */
#include "game/flow/setpieces/Doors.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/services/AudioManager.h"

namespace Dorvane::Environment {

void Door::Reflect(engine::TypeBuilder<Door>& t) {
    t.Field("m_IsTwoSided", &Door::m_IsTwoSided);
    t.Field("m_DoorOrigin", &Door::m_DoorOrigin);
    t.Field("m_DoorOtherOrigin", &Door::m_DoorOtherOrigin);
    t.Field("m_OpenedDoorAngle", &Door::m_OpenedDoorAngle);
    t.Field("m_DoorOpeningDuration", &Door::m_DoorOpeningDuration);
    t.Field("m_DoorOpeningEase", &Door::m_DoorOpeningEase);
    t.Field("m_LayerMask", &Door::m_LayerMask);
}

void Door::OnTriggerEnter(engine::Collider& other) {
    if (isOpen) return;
    const int layer = other.GetObject().Layer();
    // The range check comes first because shifting a 32-bit mask by a negative count, or by 32 or
    // more, is undefined. With a mask of 5 (binary 101), layers 0 and 2 open the door and layer 1
    // does not.
    if (layer < 0 || layer > 31 || ((m_LayerMask >> layer) & 1u) == 0) return;
    isOpen = true;
    OpenTheDoor();
}

void Door::OpenTheDoor() {
    if (auto* hinge = m_DoorOrigin.Get()) {
        engine::DOLocalRotate(hinge->GetTransform(), {0.0f, m_OpenedDoorAngle, 0.0f}, m_DoorOpeningDuration)
            .SetEase(m_DoorOpeningEase);
    }
    // The second leaf mirrors the first: with an angle of 90, one turns to a yaw of 90 and the
    // other to -90. A missing leaf is skipped and the other still turns.
    if (m_IsTwoSided) {
        if (auto* other = m_DoorOtherOrigin.Get()) {
            engine::DOLocalRotate(other->GetTransform(), {0.0f, -m_OpenedDoorAngle, 0.0f}, m_DoorOpeningDuration,
                                  engine::RotateMode::FastBeyond360)
                .SetEase(m_DoorOpeningEase);
        }
    }
}

void SlidingDoor::Reflect(engine::TypeBuilder<SlidingDoor>& t) {
    t.Field("m_TriggerEventLauncher", &SlidingDoor::m_TriggerEventLauncher);
    t.Field("m_LeftSideDoor", &SlidingDoor::m_LeftSideDoor);
    t.Field("m_RightSideDoor", &SlidingDoor::m_RightSideDoor);
    t.Field("m_SlideValue", &SlidingDoor::m_SlideValue);
    t.Field("m_DoorOpenDuration", &SlidingDoor::m_DoorOpenDuration);
    t.Field("m_Ease", &SlidingDoor::m_Ease);
}

// Reads the closed places before listening, so OnEnter measures its targets from leaves that have
// not moved yet.
void SlidingDoor::Start() {
    if (auto* left = m_LeftSideDoor.Get()) leftClosedX = left->GetTransform().LocalPosition().x;
    if (auto* right = m_RightSideDoor.Get()) rightClosedX = right->GetTransform().LocalPosition().x;
    closedPlacesKnown = true;
    if (auto* trigger = m_TriggerEventLauncher.Get()) {
        Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject& zone, engine::Collider& other) { OnEnter(zone, other); });
    }
}

void SlidingDoor::OnDestroy() { StopListening(); }

void SlidingDoor::OnEnter(engine::SceneObject&, engine::Collider&) {
    if (opened) return;
    opened = true;
    // OnEnter is public, so it can run before Start. The leaves are still closed then, and without
    // this read the slide would be measured from x = 0.
    if (!closedPlacesKnown) {
        if (auto* left = m_LeftSideDoor.Get()) leftClosedX = left->GetTransform().LocalPosition().x;
        if (auto* right = m_RightSideDoor.Get()) rightClosedX = right->GetTransform().LocalPosition().x;
        closedPlacesKnown = true;
    }
    // Leaves closed at x = -0.5 and 0.5 with a slide of 1 end at -1.5 and 1.5.
    if (auto* left = m_LeftSideDoor.Get()) {
        engine::DOLocalMoveX(left->GetTransform(), leftClosedX - m_SlideValue, m_DoorOpenDuration).SetEase(m_Ease);
    }
    if (auto* right = m_RightSideDoor.Get()) {
        engine::DOLocalMoveX(right->GetTransform(), rightClosedX + m_SlideValue, m_DoorOpenDuration).SetEase(m_Ease);
    }
}

}  // namespace Dorvane::Environment

namespace Dorvane::Utilities {

void DoorOpen::Reflect(engine::TypeBuilder<DoorOpen>& t) {
    t.Field("m_StartRotation", &DoorOpen::m_StartRotation);
    t.Field("m_FinalRotation", &DoorOpen::m_FinalRotation);
    t.Field("m_Duration", &DoorOpen::m_Duration);
    t.Field("m_Delay", &DoorOpen::m_Delay);
    t.Field("m_AutoClose", &DoorOpen::m_AutoClose);
    t.Field("m_CloseAfterDuration", &DoorOpen::m_CloseAfterDuration);
}

void DoorOpen::OpenDoor() {
    engine::Tweens::DelayedCall(m_Delay, [this] { RotateDoor(m_FinalRotation); }, true).SetLink(Life());
    // CloseDoor waits m_Delay again before it turns the leaf. With the default values the opening
    // turn starts at 0.2 s, CloseDoor runs at 2.2 s and the closing turn starts at 2.4 s.
    if (m_AutoClose) {
        engine::Tweens::DelayedCall(m_Delay + m_CloseAfterDuration, [this] { CloseDoor(); }, true).SetLink(Life());
    }
}

void DoorOpen::CloseDoor() {
    engine::Tweens::DelayedCall(m_Delay, [this] { RotateDoor(m_StartRotation); }, true).SetLink(Life());
}

void DoorOpen::RotateDoor(float value) {
    engine::DOLocalRotate(GetTransform(), {0.0f, value, 0.0f}, m_Duration).SetUpdate(true);
}

}  // namespace Dorvane::Utilities

namespace Dorvane {

void GarageDoor::Reflect(engine::TypeBuilder<GarageDoor>& t) {
    t.Field("m_TargetPos", &GarageDoor::m_TargetPos);
    t.Field("m_TargetRot", &GarageDoor::m_TargetRot);
    t.Field("m_PosEase", &GarageDoor::m_PosEase);
    t.Field("m_RotEase", &GarageDoor::m_RotEase);
    t.Field("m_Duration", &GarageDoor::m_Duration);
    t.Field("m_OnCompleteDuration", &GarageDoor::m_OnCompleteDuration);
    t.Field("m_DoorOpenSfx", &GarageDoor::m_DoorOpenSfx);
}

void GarageDoor::Open(std::function<void()> onComplete) {
    if (!m_DoorOpenSfx.empty()) AudioManager::Play(m_DoorOpenSfx, 1.0f);
    engine::DOLocalMove(GetTransform(), m_TargetPos, m_Duration).SetEase(m_PosEase);
    engine::DOLocalRotate(GetTransform(), m_TargetRot, m_Duration).SetEase(m_RotEase);
    // The callback runs on its own timer, not on the end of the tweens, so m_OnCompleteDuration
    // has to be kept in step with m_Duration if the caller expects a fully raised door.
    if (onComplete) engine::Tweens::DelayedCall(m_OnCompleteDuration, std::move(onComplete), true).SetLink(Life());
}

}  // namespace Dorvane
