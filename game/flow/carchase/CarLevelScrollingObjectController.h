#pragma once
// The endless road of a car chase: two identical tiles leapfrog each other. Each time the player
// enters the zone at the end of the current tile, the zones move one tile on and (from the second time)
// the tile left behind jumps ahead of the other; the navigation surface of the tile the player enters
// carries the enemy cars, the one left behind is switched off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
class NavMeshSurface;
}  // namespace engine

namespace KorvaKit::Utilities {
class TriggerEventLauncher;
}

namespace Dorvane::Car_Level {

class CarLevelScrollingObjectController : public engine::Component {
    DORVANE_OBJECT(CarLevelScrollingObjectController, engine::Component)

public:
    // One tile's length along the world's forward axis (+z).
    static constexpr float kTileLength = 260.1588f;

    engine::Ref<engine::SceneObject> m_ScrollingEnvironment1;
    engine::Ref<engine::SceneObject> m_ScrollingEnvironment2;
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_EnvironmentInstantiateTrigger;
    engine::Ref<engine::SceneObject> m_EnemyCarAfterRoomStartTrigger;
    float m_SetEnvironmentDistance = kTileLength;
    float m_SetTriggerDistance = kTileLength;

    static void Reflect(engine::TypeBuilder<CarLevelScrollingObjectController>& t);

    void Awake() override;
    void Start() override;

    void TriggerEnter(engine::SceneObject& trigger, engine::Collider& other);

    int EnvironSwapCount() const { return _environSwapCount; }
    // Tile 1 is the one being left, tile 2 the one ahead (they swap as the road advances).
    engine::SceneObject* Tile1() const { return m_ScrollingEnvironment1.Get(); }
    engine::SceneObject* Tile2() const { return m_ScrollingEnvironment2.Get(); }
    engine::NavMeshSurface* Surface1() const { return _navMeshSurfaceEnvironment1.Get(); }
    engine::NavMeshSurface* Surface2() const { return _navMeshSurfaceEnvironment2.Get(); }

private:
    static void SetSurfaceEnabled(engine::NavMeshSurface* surface, bool enabled);

    engine::Ref<engine::NavMeshSurface> _navMeshSurfaceEnvironment1;
    engine::Ref<engine::NavMeshSurface> _navMeshSurfaceEnvironment2;
    int _environSwapCount = 0;
};

}  // namespace Dorvane::Car_Level
