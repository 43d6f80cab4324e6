#pragma once
// The ride's route between its rooms: once a room is cleared the helicopter flies on along the next path.
// A scene wires a room's completion to a path transfer with this (the scene's events are code events).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane {

class HelicopterChangePath;
class HelicopterMoveAlongPath;

class HelicopterPathAfterRoom : public engine::Component {
    DORVANE_OBJECT(HelicopterPathAfterRoom, engine::Component)

public:
    engine::Ref<Environment::Room> m_Room;
    engine::Ref<HelicopterChangePath> m_ChangePath;
    engine::Ref<HelicopterMoveAlongPath> m_NextPath;
    float m_Delay = 1.0f;  // seconds of scaled time, as the run on foot waits after a room

    static void Reflect(engine::TypeBuilder<HelicopterPathAfterRoom>& t);
    void Start() override;
    bool HasMovedOn() const { return movedOn; }

private:
    void MoveOn();
    engine::Tween delay;
    bool movedOn = false;
};

}  // namespace Dorvane
