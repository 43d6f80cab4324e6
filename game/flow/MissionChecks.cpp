/*
 * Appends a ContentError to the caller's list for each problem it meets and carries on, so one
 * problem does not hide the next. CheckMissions gathers the scenes that may not serve as missions
 * from the loaded assets, then looks up each level's primary scene in the catalogue and has it
 * opened. The opened scene goes to CheckMissionScene, which hands its rooms to CheckRoom.
 * CheckMissionScene needs nothing but a scene and a file name, so it can also be called alone.
 */
#include "game/flow/MissionChecks.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelCollection.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"

#include <algorithm>
#include <map>
#include <set>

namespace Dorvane {
namespace {

// The vector holds plain pointers into the scene, grouped root by root, so it is usable only while
// the scene exists.
template <typename T>
std::vector<T*> AllInScene(const engine::Scene& scene) {
    std::vector<T*> out;
    for (const engine::SceneObject* root : scene.RootObjects())
        for (T* found : root->GetComponentsInChildren<T>(true)) out.push_back(found);
    return out;
}

// Collects the characters from the source that the room's own m_GetAllOnAwake flag selects, then
// looks for a bandit among them.
void CheckRoom(const Environment::Room& room, const std::string& file, std::vector<engine::ContentError>& problems) {
    const std::string path = room.GetObject().Path();
    std::vector<const MissionCharacter*> characters;
    if (room.m_GetAllOnAwake) {
        for (const MissionCharacter* character : room.GetObject().GetComponentsInChildren<MissionCharacter>(true)) characters.push_back(character);
    } else {
        // Keyed by the resolved pointer: for the entries A, B, A the third is reported as
        // m_NpcArray[2], and for A, A, A both index 1 and index 2 are. Slots that resolve to null
        // are skipped without a report.
        std::set<const MissionCharacter*> seen;
        for (std::size_t i = 0; i < room.m_NpcArray.size(); ++i) {
            const MissionCharacter* character = room.m_NpcArray[i].Get();
            if (!character) continue;
            if (!seen.insert(character).second)
                problems.emplace_back(file, path, "m_NpcArray[" + std::to_string(i) + "]",
                                      "\"" + character->GetObject().Path() + "\" is listed twice; the room counts it twice");
            // A repeat is added as well, which cannot change the bandit test below: that needs
            // only one match.
            characters.push_back(character);
        }
    }
    // any_of is false for an empty list, so a room without characters is reported like one that
    // holds only non-bandits.
    const bool anyBandit = std::any_of(characters.begin(), characters.end(), [](const MissionCharacter* c) { return c->IsBandit(); });
    // The tutorial's room ends with its practice targets, not its characters.
    if (!anyBandit && !room.m_TutorialLevel)
        problems.emplace_back(file, path, room.m_GetAllOnAwake ? "m_GetAllOnAwake" : "m_NpcArray",
                              "the room has no bandit: it can never be cleared, so the mission cannot end");
}

}  // namespace

void CheckMissionScene(const engine::Scene& scene, const std::string& file, std::vector<engine::ContentError>& problems) {
    // Problems of the scene as a whole carry no object path or field. A scene without a controller
    // is still checked for rooms, so it can get both reports.
    if (AllInScene<LevelController>(scene).empty())
        problems.emplace_back(file, "", "", "no LevelController: nothing can end the mission");
    const std::vector<Environment::Room*> rooms = AllInScene<Environment::Room>(scene);
    if (rooms.empty()) problems.emplace_back(file, "", "", "no Room: the mission has nothing to clear");
    for (const Environment::Room* room : rooms) CheckRoom(*room, file, problems);
}

void CheckMissions(engine::AssetSystem& assets, std::vector<engine::ContentError>& problems) {
    // emplace keeps the first description of a key. A scene that is both the main menu and a world
    // is therefore reported as the main menu.
    std::map<std::string, std::string> notMissions;  // scene key -> what it is
    std::vector<const Controllers::LevelCollection*> collections;
    for (engine::DataAsset* asset : assets.LoadedAssets()) {
        if (const auto* levels = dynamic_cast<const LevelManager*>(asset); levels && levels->MainMenuScene.IsSet())
            notMissions.emplace(levels->MainMenuScene.key, "the main menu scene");
        if (const auto* collection = dynamic_cast<const Controllers::LevelCollection*>(asset)) collections.push_back(collection);
    }
    // World scenes of all collections are gathered before any level is judged, because a level in
    // the first collection may name as its mission a scene that the last collection uses as a
    // world.
    for (const Controllers::LevelCollection* collection : collections)
        for (const LevelData& level : collection->Levels)
            if (level.WorldSceneRef.IsSet()) notMissions.emplace(level.WorldSceneRef.key, "a world scene");

    std::set<std::string> checked;
    for (const Controllers::LevelCollection* collection : collections) {
        // A collection without a source file is identified by its name, so the report still says
        // where to look.
        const std::string file = collection->SourceFile().empty() ? collection->Name() : collection->SourceFile();
        for (std::size_t i = 0; i < collection->Levels.size(); ++i) {
            const std::string& key = collection->Levels[i].PrimarySceneRef.key;
            if (key.empty()) continue;  // the collection's own check names it
            const std::string field = "Levels[" + std::to_string(i) + "].PrimarySceneRef";
            if (auto it = notMissions.find(key); it != notMissions.end()) {
                problems.emplace_back(file, "", field, "\"" + key + "\" is " + it->second + ", not a mission");
                continue;
            }
            const engine::CatalogEntry* entry = assets.Catalog().Find(key);
            // The null test must come first, as the entry is dereferenced here and again below.
            if (!entry || entry->kind != engine::ContentKind::Scene) {
                problems.emplace_back(file, "", field, "\"" + key + "\" is not a scene of the catalogue");
                continue;
            }
            // The set spans all collections, so a scene shared by several levels is opened, and
            // its problems listed, once. The reports above come before this test and are repeated
            // for each level that names the key, since each has its own field to correct.
            if (!entry->bundle.empty() || !checked.insert(key).second) continue;  // hosted elsewhere, or already seen
            // The try block sits inside the loop so that one scene that fails to load does not end
            // the checks of the levels after it.
            try {
                assets.CheckSceneFile(assets.Settings().contentFolder / entry->file,
                                      [&](const engine::Scene& scene, const std::string& sceneFile) { CheckMissionScene(scene, sceneFile, problems); });
            } catch (const engine::ContentError&) {
                // The scene's own load error is listed where the pack's scenes are read.
            }
        }
    }
}

}  // namespace Dorvane
