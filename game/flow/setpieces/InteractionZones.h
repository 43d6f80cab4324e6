#pragma once
// Stops on the run between rooms where something must be done before the run goes on: pick up an item
// shown on screen (a grenade that arms a later room's throw, or a gun to switch to), throw a grenade with
// the on-screen button, or open a garage door. The zone is told to start by the player's interaction
// controller and reports completion exactly once through the action it was given.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/TriggerEventLauncher.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
}
namespace KorvaKit::UI {
class UIPanel;
}
namespace Dorvane::Characters {
class Player;
}
namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::UI {
class OnScreenButton;
}
namespace Dorvane {
class GarageDoor;
class RoomGrenadeAction;
}  // namespace Dorvane

namespace Dorvane {

// Spins an item on display about its up axis, one turn per m_Duration, until stopped.
class ContinuousRotationHandler : public engine::Component {
    DORVANE_OBJECT(ContinuousRotationHandler, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_Target;
    float m_Duration = 2.0f;

    static void Reflect(engine::TypeBuilder<ContinuousRotationHandler>& t);

    void Start() override;
    void StartRotation();
    void StopRotation();
    bool IsRotating() const { return _rotationTween.IsActive(); }

private:
    engine::Tween _rotationTween;
};

}  // namespace Dorvane

namespace Dorvane::Interactions {

class InteractionZone : public engine::Component {
    DORVANE_OBJECT(InteractionZone, engine::Component)

public:
    static constexpr const char* kTriggerTag = "InteractionTrigger";

    // The zone's trigger; its collider carries the tag "InteractionTrigger".
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    engine::Ref<engine::SceneObject> m_StandingPosition;
    engine::Ref<engine::SceneObject> m_LookAt;

    static void Reflect(engine::TypeBuilder<InteractionZone>& t);

    engine::SceneObject* StandingPosition() const { return m_StandingPosition.Get(); }
    engine::SceneObject* LookAt() const { return m_LookAt.Get(); }
    // The cached player, looked up in the scene when not cached yet.
    Characters::Player* Player();

    // Starts the zone's task; onComplete runs exactly once when it is done.
    virtual void Interact(std::function<void()> onComplete) = 0;

protected:
    // Runs the stored completion once and forgets it.
    static void RunOnce(std::function<void()>& onComplete);

private:
    engine::Ref<Characters::Player> _player;
};

class ItemPickupInteractionZone : public InteractionZone {
    DORVANE_OBJECT(ItemPickupInteractionZone, InteractionZone)

public:
    engine::Ref<ContinuousRotationHandler> m_ContinuousRotationHandler;
    engine::Ref<engine::SceneObject> m_Item;
    engine::Ref<KorvaKit::UI::UIPanel> m_PickupUI;
    engine::Ref<engine::Button> m_PickupButton;
    float m_DelayAfterPickup = 2.0f;

    static constexpr float kItemFlightSeconds = 0.25f;
    static constexpr float kItemFlightHeight = 1.57f;

    static void Reflect(engine::TypeBuilder<ItemPickupInteractionZone>& t);

    void Interact(std::function<void()> onComplete) override;
    // The pick-up button's action.
    void PickupItem();

protected:
    virtual void OnItemPickedUp() {}

private:
    engine::Sequence _sequence;
    std::function<void()> _onComplete;
    bool pickedUp = false;
};

// The grenade arms the throw of m_NextRoom once that room is reached.
class GrenadePickupInteractionZone : public ItemPickupInteractionZone {
    DORVANE_OBJECT(GrenadePickupInteractionZone, ItemPickupInteractionZone)

public:
    engine::Ref<Environment::Room> m_NextRoom;
    engine::Ref<RoomGrenadeAction> m_GrenadeAction;

    static void Reflect(engine::TypeBuilder<GrenadePickupInteractionZone>& t);

    void OnNextRoomRoomReached();

protected:
    void OnItemPickedUp() override;

private:
    bool armed = false;
};

class GunPickupInteractionZone : public ItemPickupInteractionZone {
    DORVANE_OBJECT(GunPickupInteractionZone, ItemPickupInteractionZone)

public:
    int m_WeaponIndex = 0;

    static void Reflect(engine::TypeBuilder<GunPickupInteractionZone>& t);

protected:
    void OnItemPickedUp() override;
};

// Waits for a throw with the on-screen grenade button, then completes m_InteractionDuration (scaled) later.
class GrenadeInterationZone : public InteractionZone {
    DORVANE_OBJECT(GrenadeInterationZone, InteractionZone)

public:
    engine::Ref<UI::OnScreenButton> m_GrenadeThrowButton;
    float m_InteractionDuration = 1.0f;

    static void Reflect(engine::TypeBuilder<GrenadeInterationZone>& t);

    void Interact(std::function<void()> onComplete) override;
    void GrenadeThrowingPerformed();

private:
    engine::Subscription throwPerformed;
    std::function<void()> _onComplete;
};

}  // namespace Dorvane::Interactions

namespace Dorvane {

// Finds the garage door ahead with a ray and opens it; the view glides with the look target meanwhile.
class DoorOpenInteraction : public Interactions::InteractionZone {
    DORVANE_OBJECT(DoorOpenInteraction, Interactions::InteractionZone)

public:
    static constexpr float kRayLength = 10.0f;

    engine::Ref<engine::SceneObject> m_RaycastToDoorFrom;
    engine::Ref<engine::SceneObject> m_LookAtAnimateTo;
    float m_LookAtAnimateToDuration = 1.0f;
    std::uint32_t m_DoorLayerMask = 0;
    float m_DoorOpenDelay = 0.5f;  // unscaled seconds

    static void Reflect(engine::TypeBuilder<DoorOpenInteraction>& t);

    void Interact(std::function<void()> onComplete) override;
    // The garage door the ray hits, or null (no hit, or a hit without a garage door).
    GarageDoor* FindDoor() const;
};

}  // namespace Dorvane
