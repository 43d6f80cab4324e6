#pragma once
// Components level designers leave in scenes while they build a level. The game gives them no behaviour;
// the dorvane-tools commands read them (replace-objects, rename-enemies, check-navmesh). They stay
// registered so that a scene carrying them loads.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/characters/Bandit.h"

#include <string>
#include <string_view>
#include <vector>

namespace Dorvane::Utilities {

// Placeholder objects to be swapped for instances of one template, placed under this object.
class SceneObjectReplacement : public engine::Component {
    DORVANE_OBJECT(SceneObjectReplacement, engine::Component)

public:
    engine::AssetReference m_Object;
    std::vector<engine::Ref<engine::SceneObject>> m_ReplaceObjectList;

    static void Reflect(engine::TypeBuilder<SceneObjectReplacement>& t);
};

// Groups of a room's bandits with the kill count and delay after which they are alerted; authored data,
// and the name suffix that marks the grouped bandits while a level is built.
class EnemyAlertByKillCount : public engine::Component {
    DORVANE_OBJECT(EnemyAlertByKillCount, engine::Component)

public:
    struct Data {
        std::vector<engine::Ref<Characters::Bandit>> EnemyList;
        int KillCount = 0;
        float Delay = 0.0f;  // seconds
        static void Reflect(engine::TypeBuilder<Data>& t);
    };

    static constexpr std::string_view PREFIX = " K_";

    std::vector<Data> EnemyData;

    static void Reflect(engine::TypeBuilder<EnemyAlertByKillCount>& t);

    void UpdateEnemy() {}
    void ForceUpdate() {}
    // The name without its last marker; a marker at the very start is part of the name and stays.
    static std::string CleanedName(const std::string& name);
};

// Marks an object whose footing on the navigation mesh check-navmesh reports.
class NavmeshChecker : public engine::Component {
    DORVANE_OBJECT(NavmeshChecker, engine::Component)

public:
    static constexpr float kReach = 0.1f;        // how far the mesh may lie from the object
    static constexpr float kMarkerRadius = 0.15f;  // the marker drawn where it does
    float m_Length = 0.0f;  // kept for the scenes that set it; nothing reads it

    static void Reflect(engine::TypeBuilder<NavmeshChecker>& t);
};

class LoadAppropriateLevel : public engine::Component {
    DORVANE_OBJECT(LoadAppropriateLevel, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<LoadAppropriateLevel>&) {}
};

}  // namespace Dorvane::Utilities

namespace Dorvane {

class ObjectSurfacePositionInWorld : public engine::Component {
    DORVANE_OBJECT(ObjectSurfacePositionInWorld, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<ObjectSurfacePositionInWorld>&) {}
    void GetObjectBottomSurfacePosition() const {}
};

}  // namespace Dorvane
