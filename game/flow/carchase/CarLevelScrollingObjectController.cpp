/*
 * Moves two road tiles and two trigger zones forward along +z as the player advances. Awake lays
 * the tiles end to end with only the first navigation surface on, and Start routes the zone's
 * event to TriggerEnter, which does all later work. Two running distances, one for tiles and one
 * for zones, each grow by a tile length per step. After a swap, slot 1 again holds the tile being
 * left and slot 2 the one ahead, so the surface switch at the end needs no cases.
 */
#include "game/flow/carchase/CarLevelScrollingObjectController.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "framework/TriggerEventLauncher.h"

#include <utility>

namespace Dorvane::Car_Level {

void CarLevelScrollingObjectController::Reflect(engine::TypeBuilder<CarLevelScrollingObjectController>& t) {
    t.Field("m_ScrollingEnvironment1", &CarLevelScrollingObjectController::m_ScrollingEnvironment1);
    t.Field("m_ScrollingEnvironment2", &CarLevelScrollingObjectController::m_ScrollingEnvironment2);
    t.Field("m_EnvironmentInstantiateTrigger", &CarLevelScrollingObjectController::m_EnvironmentInstantiateTrigger);
    t.Field("m_EnemyCarAfterRoomStartTrigger", &CarLevelScrollingObjectController::m_EnemyCarAfterRoomStartTrigger);
    t.Field("m_SetEnvironmentDistance", &CarLevelScrollingObjectController::m_SetEnvironmentDistance);
    t.Field("m_SetTriggerDistance", &CarLevelScrollingObjectController::m_SetTriggerDistance);
}

void CarLevelScrollingObjectController::SetSurfaceEnabled(engine::NavMeshSurface* surface, bool enabled) {
    if (surface) surface->SetEnabled(enabled);
}

void CarLevelScrollingObjectController::Awake() {
    engine::SceneObject* tile1 = m_ScrollingEnvironment1.Get();
    engine::SceneObject* tile2 = m_ScrollingEnvironment2.Get();
    // Without both tiles nothing is placed and no surface is looked up; the later functions test
    // each reference again.
    if (!tile1 || !tile2) {
        engine::log::Error("CarLevelScrollingObjectController \"{}\" needs both road tiles (m_ScrollingEnvironment1, m_ScrollingEnvironment2)",
                           GetObject().Path());
        return;
    }
    tile1->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    tile2->GetTransform().SetLocalPosition(engine::math::Forward * m_SetEnvironmentDistance);
    _navMeshSurfaceEnvironment1.Reset(tile1->GetComponentInChildren<engine::NavMeshSurface>(true));
    _navMeshSurfaceEnvironment2.Reset(tile2->GetComponentInChildren<engine::NavMeshSurface>(true));
    SetSurfaceEnabled(Surface1(), true);
    SetSurfaceEnabled(Surface2(), false);
}

void CarLevelScrollingObjectController::Start() {
    if (auto* zone = m_EnvironmentInstantiateTrigger.Get()) {
        Listen(zone->OnTriggerEnterEvent, [this](engine::SceneObject& trigger, engine::Collider& other) { TriggerEnter(trigger, other); });
    }
}

void CarLevelScrollingObjectController::TriggerEnter(engine::SceneObject&, engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    // Uses the distance before it grows, so this zone lands one tile behind the instantiate zone:
    // with the default, 260.1588 against 520.3176 on the first entry. Zones are placed in world
    // space but tiles in local space, so the two line up only while the tiles' parent sits
    // unrotated and unscaled at the origin.
    if (engine::SceneObject* reserveZone = m_EnemyCarAfterRoomStartTrigger.Get())
        reserveZone->GetTransform().SetPosition(engine::math::Forward * m_SetTriggerDistance);
    m_SetTriggerDistance += kTileLength;
    if (auto* zone = m_EnvironmentInstantiateTrigger.Get())
        zone->GetTransform().SetPosition(engine::math::Forward * m_SetTriggerDistance);
    ++_environSwapCount;
    // On the first entry the second tile already lies ahead, so nothing moves. On the second, the
    // distance grows from 260.1588 to 520.3176 and the tile at 0 jumps there, directly beyond the
    // one at 260.1588.
    if (_environSwapCount > 1) {
        m_SetEnvironmentDistance += kTileLength;
        if (engine::SceneObject* left = m_ScrollingEnvironment1.Get())
            left->GetTransform().SetLocalPosition(engine::math::Forward * m_SetEnvironmentDistance);
        // Tiles and surfaces must swap together, or the switch below would act on the surface of
        // the wrong tile.
        std::swap(m_ScrollingEnvironment1, m_ScrollingEnvironment2);
        std::swap(_navMeshSurfaceEnvironment1, _navMeshSurfaceEnvironment2);
    }
    // The surface ahead comes on before the one left behind goes: the cars driving beside the player
    // near the tile's end step across onto it instead of being left off the mesh.
    SetSurfaceEnabled(Surface2(), true);
    // On the first entry this turns off the starting tile's surface, and from the second on that
    // of the tile just moved into slot 1.
    SetSurfaceEnabled(Surface1(), false);
}

}  // namespace Dorvane::Car_Level
