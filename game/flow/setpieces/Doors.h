#pragma once
// The doors a run passes: a hinged door (one or two leaves) opened once by the right layer entering its
// trigger, a sliding door whose leaves part when anything enters its zone, a door turned open (and
// optionally shut again) on request, and a garage door that the door interaction raises.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/TriggerEventLauncher.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Dorvane::Environment {

class Door : public engine::Component {
    DORVANE_OBJECT(Door, engine::Component)

public:
    bool m_IsTwoSided = false;
    engine::Ref<engine::SceneObject> m_DoorOrigin;
    engine::Ref<engine::SceneObject> m_DoorOtherOrigin;
    float m_OpenedDoorAngle = 90.0f;  // degrees of yaw of the open main leaf
    float m_DoorOpeningDuration = 1.0f;
    engine::Ease m_DoorOpeningEase = engine::Ease::OutQuad;
    std::uint32_t m_LayerMask = 0xFFFFFFFFu;

    static void Reflect(engine::TypeBuilder<Door>& t);

    void OnTriggerEnter(engine::Collider& other) override;
    void OpenTheDoor();
    bool IsOpen() const { return isOpen; }

private:
    bool isOpen = false;
};

// The leaves open once to fixed places (their closed place plus or minus m_SlideValue): a second entry,
// or one during the opening, changes nothing, so a busy zone cannot push the leaves out of their frame.
class SlidingDoor : public engine::Component {
    DORVANE_OBJECT(SlidingDoor, engine::Component)

public:
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    engine::Ref<engine::SceneObject> m_LeftSideDoor;
    engine::Ref<engine::SceneObject> m_RightSideDoor;
    float m_SlideValue = 1.0f;
    float m_DoorOpenDuration = 1.0f;
    engine::Ease m_Ease = engine::Ease::OutQuad;

    static void Reflect(engine::TypeBuilder<SlidingDoor>& t);

    void Start() override;
    void OnDestroy() override;
    void OnEnter(engine::SceneObject& trigger, engine::Collider& other);
    bool IsOpened() const { return opened; }

private:
    bool opened = false;
    bool closedPlacesKnown = false;
    float leftClosedX = 0.0f;
    float rightClosedX = 0.0f;
};

}  // namespace Dorvane::Environment

namespace Dorvane::Utilities {

// Turns on real time, so a slow-motion moment does not hold a door half open.
class DoorOpen : public engine::Component {
    DORVANE_OBJECT(DoorOpen, engine::Component)

public:
    float m_StartRotation = 0.0f;  // local yaw, degrees, closed
    float m_FinalRotation = 90.0f;  // local yaw, degrees, open
    float m_Duration = 1.0f;
    float m_Delay = 0.2f;
    bool m_AutoClose = false;
    float m_CloseAfterDuration = 2.0f;

    static void Reflect(engine::TypeBuilder<DoorOpen>& t);

    void OpenDoor();
    void CloseDoor();
    void RotateDoor(float value);
};

}  // namespace Dorvane::Utilities

namespace Dorvane {

class GarageDoor : public engine::Component {
    DORVANE_OBJECT(GarageDoor, engine::Component)

public:
    engine::Vec3 m_TargetPos{0.0f};
    engine::Vec3 m_TargetRot{0.0f};
    engine::Ease m_PosEase = engine::Ease::OutQuad;
    engine::Ease m_RotEase = engine::Ease::OutQuad;
    float m_Duration = 1.5f;
    float m_OnCompleteDuration = 1.5f;  // unscaled seconds until the caller is told
    std::string m_DoorOpenSfx;

    static void Reflect(engine::TypeBuilder<GarageDoor>& t);

    // onComplete may be empty; when given it runs once, m_OnCompleteDuration after the call.
    void Open(std::function<void()> onComplete);
};

}  // namespace Dorvane
