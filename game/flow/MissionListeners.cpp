/*
 * Components here subscribe in Start to an event of the level controller or of a room, and answer
 * by enabling listed components or raising events of their own. The two activation components drop
 * their subscription at the first raise, so they act once. If Start finds no controller or room,
 * the component stays idle.
 */
#include "game/flow/MissionListeners.h"

#include "engine/tween/Tweens.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"

namespace Dorvane {

namespace {
void EnableAll(const std::vector<engine::Ref<engine::Component>>& behaviours) {
    // An entry that resolves to null is skipped and the rest are still enabled.
    for (const auto& behaviour : behaviours)
        if (engine::Component* component = behaviour.Get()) component->SetEnabled(true);
}
}  // namespace

void ActivateBehavioursOnMissionStart::Reflect(engine::TypeBuilder<ActivateBehavioursOnMissionStart>& t) {
    t.Field("m_Behaviours", &ActivateBehavioursOnMissionStart::m_Behaviours);
    t.Field("m_Delay", &ActivateBehavioursOnMissionStart::m_Delay);
    t.Field("m_InvokeEventsDelay", &ActivateBehavioursOnMissionStart::m_InvokeEventsDelay);
}

void ActivateBehavioursOnMissionStart::Start() {
    if (LevelController* controller = LevelController::Instance())
        missionStarted = controller->OnMissionStarted.Subscribe([this] { OnMissionStarted(); });
}

void ActivateBehavioursOnMissionStart::OnMissionStarted() {
    // Dropped first, so a later mission start does not schedule the calls again.
    missionStarted.Reset();
    // Both delays count from this moment, not one after the other: with m_Delay 2 and
    // m_InvokeEventsDelay 1 the event is raised a second before the components are enabled.
    // SetLink ties each call to this component's life, since both lambdas capture this.
    engine::Tweens::DelayedCall(m_Delay, [this] { EnableAll(m_Behaviours); }, true).SetLink(Life());
    engine::Tweens::DelayedCall(m_InvokeEventsDelay, [this] { m_Event.Raise(); }, true).SetLink(Life());
}

void ActivateBehavioursOnRoomEvent::Reflect(engine::TypeBuilder<ActivateBehavioursOnRoomEvent>& t) {
    t.Field("m_Room", &ActivateBehavioursOnRoomEvent::m_Room);
    t.Field("m_Behaviours", &ActivateBehavioursOnRoomEvent::m_Behaviours);
}

void ActivateBehavioursOnRoomEvent::Start() {
    Environment::Room* room = m_Room.Get();
    if (!room) return;
    // The virtual WatchedEvent picks the event, so a subclass supplies only that choice.
    roomEvent = WatchedEvent(*room).Subscribe([this] {
        roomEvent.Reset();
        EnableAll(m_Behaviours);
    });
}

engine::EventSink<>& ActivateBehavioursOnRoomReached::WatchedEvent(Environment::Room& room) { return room.OnRoomReached; }

engine::EventSink<>& ActivateBehavioursOnRoomComplete::WatchedEvent(Environment::Room& room) { return room.OnRoomComplete; }

void MissionStartListener::Start() {
    LevelController* controller = LevelController::Instance();
    if (!controller) return;
    Listen(controller->OnMissionStarted, [this] { m_MissionStart.Raise(); });
    Listen(controller->OnMissionCompleted, [this] { m_MissionComplete.Raise(); });
}

}  // namespace Dorvane
