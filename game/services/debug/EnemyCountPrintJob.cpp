/*
 * Builds a tab-separated table in one static string, one ExecuteInLevel call per line. Initialize
 * must run before the first level, or the lines follow those of an earlier run.
 */
#include "game/services/debug/EnemyCountPrintJob.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/MissionCharacter.h"
#include "game/flow/Room.h"
#include "game/progression/WeaponTypes.h"

namespace Dorvane::Debugging {

std::string EnemyCountPrintJob::_stringBuilder;

void EnemyCountPrintJob::ExecuteInLevel(int iterationNumber, const LevelData& levelData) {
    // A level without weapon classes is listed as Pistol.
    const Data::WeaponClass weaponClass = levelData.WeaponClasses.empty() ? Data::WeaponClass::Pistol : levelData.WeaponClasses.front();
    int rooms = 0, bandits = 0;
    for (const Environment::Room* room : engine::World::Current().FindObjectsOfType<Environment::Room>()) {
        ++rooms;
        // ActiveInHierarchy also leaves out bandits under an inactive parent.
        for (const MissionCharacter* character : room->GetObject().GetComponentsInChildren<MissionCharacter>())
            if (character->IsBandit() && character->GetObject().ActiveInHierarchy()) ++bandits;
    }
    // Iterations count from 0 but levels from 1, so iteration 0 prints 1.
    _stringBuilder += std::to_string(iterationNumber + 1) + "\t" + levelData.Note + "\t" + Data::WeaponClassName(weaponClass) + "\t" +
                      std::to_string(rooms) + "\t" + std::to_string(bandits) + "\n";
}

}  // namespace Dorvane::Debugging
