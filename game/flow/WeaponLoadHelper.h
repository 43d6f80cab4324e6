#pragma once
// Keeps the coming mission's weapon templates in memory. Before each mission the scene loader calls
// StartWeaponPreload: it chooses the level's weapons, releases the templates no longer wanted (kept ones
// are not reloaded), loads the others one after another and sets AllWeaponsLoadedToMemory once all are
// in memory.
//
// A weapon that cannot load (no WeaponRef, or a failed load) is logged and left out: IsPreloadFinished()
// turns true once every wanted weapon has been tried, so the mission load never waits for ever. A second
// preload while one runs replaces it and picks up loads already under way.
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"

#include <map>
#include <vector>

namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane {

struct LevelData;

class WeaponLoadHelper : public engine::Component {
    DORVANE_OBJECT(WeaponLoadHelper, engine::Component)

public:
    static WeaponLoadHelper* Instance;

    // Load one weapon class only (the level's only class, else the saved selection with m_LoadSelected
    // when the level allows it, else the level's first class).
    bool m_OnlyLoadFirstWeapon = false;
    bool m_LoadSelected = false;

    std::vector<Data::WeaponData*> LoadedWeapons;
    bool AllWeaponsLoadedToMemory = false;

    void StartWeaponPreload();
    void CheckCompletion();
    enum class PreloadStatus { Idle, Loading, Loaded, Failed };

    // Every wanted weapon is in memory or has failed; true when no preload is running.
    bool IsPreloadFinished() const { return !loading; }
    // How the last preload stands: Failed once it has ended with a template that could not load (the
    // mission then goes on without that weapon rather than waiting behind a covered screen).
    PreloadStatus Status() const;
    // The weapon's loaded template, or null.
    engine::ObjectTemplate* LoadedTemplate(const Data::WeaponData* weapon) const;
    bool HasFailed(const Data::WeaponData* weapon) const;

    // The weapons a level wants, in load order (for tests and the inventory).
    std::vector<Data::WeaponData*> WantedWeapons(const LevelData& level) const;

    static void Reflect(engine::TypeBuilder<WeaponLoadHelper>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine();
    bool IsLoaded(const Data::WeaponData* weapon) const;

    std::map<const Data::WeaponData*, engine::AsyncOperationHandle<engine::ObjectTemplate>> handles;
    std::map<const Data::WeaponData*, bool> failed;
    engine::RoutineId routine{};
    bool loading = false;
};

}  // namespace Dorvane
