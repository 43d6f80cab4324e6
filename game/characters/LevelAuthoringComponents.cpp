/*
 * Lists the authored fields of the level-building components for reflection and strips the group
 * marker from bandit names.
 */
#include "game/characters/LevelAuthoringComponents.h"

#include "engine/reflect/FieldCodec.h"

namespace Dorvane::Utilities {

void SceneObjectReplacement::Reflect(engine::TypeBuilder<SceneObjectReplacement>& t) {
    t.Field("m_Object", &SceneObjectReplacement::m_Object);
    t.Field("m_ReplaceObjectList", &SceneObjectReplacement::m_ReplaceObjectList);
}

void EnemyAlertByKillCount::Data::Reflect(engine::TypeBuilder<Data>& t) {
    t.Field("EnemyList", &Data::EnemyList);
    t.Field("KillCount", &Data::KillCount);
    t.Field("Delay", &Data::Delay);
}

void EnemyAlertByKillCount::Reflect(engine::TypeBuilder<EnemyAlertByKillCount>& t) { t.Field("EnemyData", &EnemyAlertByKillCount::EnemyData); }

std::string EnemyAlertByKillCount::CleanedName(const std::string& name) {
    // The search runs from the end, and the cut drops the marker with all that follows it: "Guard
    // K_2" gives "Guard", and "Guard K_2 K_5" gives "Guard K_2".
    const auto at = name.rfind(PREFIX);
    if (at == std::string::npos || at == 0) return name;
    return name.substr(0, at);
}

void NavmeshChecker::Reflect(engine::TypeBuilder<NavmeshChecker>& t) { t.Field("m_Length", &NavmeshChecker::m_Length); }

}  // namespace Dorvane::Utilities
