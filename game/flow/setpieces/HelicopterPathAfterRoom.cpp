/*
 * Waits for a room to be cleared, lets m_Delay pass and then has HelicopterChangePath fly to the
 * next path: the room's event starts a delay tween, and that tween calls MoveOn.
 */
#include "game/flow/setpieces/HelicopterPathAfterRoom.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/HelicopterRide.h"

namespace Dorvane {

void HelicopterPathAfterRoom::Reflect(engine::TypeBuilder<HelicopterPathAfterRoom>& t) {
    t.Field("m_Room", &HelicopterPathAfterRoom::m_Room);
    t.Field("m_ChangePath", &HelicopterPathAfterRoom::m_ChangePath);
    t.Field("m_NextPath", &HelicopterPathAfterRoom::m_NextPath);
    t.Field("m_Delay", &HelicopterPathAfterRoom::m_Delay);
}

void HelicopterPathAfterRoom::Start() {
    Environment::Room* room = m_Room.Get();
    if (!room || !m_ChangePath || !m_NextPath) {
        engine::log::Error("{}: HelicopterPathAfterRoom needs m_Room, m_ChangePath and m_NextPath", GetObject().Path());
        return;
    }
    Listen(room->OnRoomComplete, [this] {
        // Dropping the listener first keeps a second completion of the room from restarting the
        // delay.
        StopListening();
        delay.Kill();
        delay = engine::Tweens::DelayedCall(m_Delay, [this] { MoveOn(); }).SetLink(Life());
    });
}

void HelicopterPathAfterRoom::MoveOn() {
    if (movedOn) return;
    movedOn = true;
    // If m_ChangePath is gone after the delay the route stays as it is, though movedOn is already
    // true.
    if (HelicopterChangePath* change = m_ChangePath.Get()) change->ChangeTo(m_NextPath.Get());
}

}  // namespace Dorvane
