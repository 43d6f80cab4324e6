#pragma once
// Small components that let a scene react to the mission's and the rooms' events without code: switch
// listed components on when the mission starts or a room is reached or cleared, or raise the scene's own
// events at the mission's start and completion.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

#include <vector>

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane {

class ActivateBehavioursOnMissionStart : public engine::Component {
    DORVANE_OBJECT(ActivateBehavioursOnMissionStart, engine::Component)

public:
    std::vector<engine::Ref<engine::Component>> m_Behaviours;
    float m_Delay = 0.0f;              // seconds of unscaled time
    engine::Event<ActivateBehavioursOnMissionStart> m_Event;
    float m_InvokeEventsDelay = 0.0f;  // seconds of unscaled time

    static void Reflect(engine::TypeBuilder<ActivateBehavioursOnMissionStart>& t);
    void Start() override;

private:
    void OnMissionStarted();
    engine::Subscription missionStarted;
};

// Enables its components once, the first time its room raises the watched event.
class ActivateBehavioursOnRoomEvent : public engine::Component {
    DORVANE_OBJECT(ActivateBehavioursOnRoomEvent, engine::Component)

public:
    engine::Ref<Environment::Room> m_Room;
    std::vector<engine::Ref<engine::Component>> m_Behaviours;

    static void Reflect(engine::TypeBuilder<ActivateBehavioursOnRoomEvent>& t);
    void Start() override;

protected:
    virtual engine::EventSink<>& WatchedEvent(Environment::Room& room) = 0;

private:
    engine::Subscription roomEvent;
};

class ActivateBehavioursOnRoomReached : public ActivateBehavioursOnRoomEvent {
    DORVANE_OBJECT(ActivateBehavioursOnRoomReached, ActivateBehavioursOnRoomEvent)

protected:
    engine::EventSink<>& WatchedEvent(Environment::Room& room) override;
};

class ActivateBehavioursOnRoomComplete : public ActivateBehavioursOnRoomEvent {
    DORVANE_OBJECT(ActivateBehavioursOnRoomComplete, ActivateBehavioursOnRoomEvent)

protected:
    engine::EventSink<>& WatchedEvent(Environment::Room& room) override;
};

class MissionStartListener : public engine::Component {
    DORVANE_OBJECT(MissionStartListener, engine::Component)

public:
    engine::Event<MissionStartListener> m_MissionStart;
    engine::Event<MissionStartListener> m_MissionComplete;

    void Start() override;
};

class LevelStartedListener : public engine::Component {
    DORVANE_OBJECT(LevelStartedListener, engine::Component)
};

}  // namespace Dorvane
