// Which weapons a mission preloads, how a failing template ends the preload, and the starting weapon.
#include "KitFixture.h"

#include "game/flow/LevelCollection.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/WeaponLoadHelper.h"
#include "game/player/WeaponOverride.h"

namespace {

using Dorvane::LevelData;
using Dorvane::LevelManager;
using Dorvane::WeaponLoadHelper;
using Dorvane::WeaponOverride;
using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;
using kit_test::KitFixture;

// Checks which weapons a level asks for, how the preload brings them into memory, and which one
// the player starts with. The wanted list is computed from a level record, the one-class flags and
// the class saved in the player preferences. A preload runs over several frames, so its tests
// change the current level first, start it, and step the game until it reports that it is
// finished. The fixture shares one helper component and reaches levels and equipped weapons
// through the game's own managers, so edits made through it are what the tested code sees.
class WeaponLoading : public KitFixture {
protected:
    WeaponLoading() {
        levels = h->Assets().Get<LevelManager>("LevelManager");
        engine::SceneObject& persistent = h->GetWorld().CreateObject("WeaponLoadHelper");
        helper = persistent.AddComponent<WeaponLoadHelper>();
    }
    WeaponData* Equipped(WeaponClass weaponClass) { return WeaponInventory::Instance->GetEquippedWeaponOfType(weaponClass); }
    // Returns a reference into the level collection. A copy would take a test's changes without
    // the preload or the chooser seeing them.
    LevelData& CurrentLevel() {
        return levels->LevelCollection->Levels[static_cast<std::size_t>(levels->CurrentLevelIndex())];
    }
    static LevelData Level(std::vector<WeaponClass> classes) {
        LevelData level;
        level.WeaponClasses = std::move(classes);
        return level;
    }

    LevelManager* levels = nullptr;
    WeaponLoadHelper* helper = nullptr;
};

TEST_F(WeaponLoading, ABonusLevelWantsItsBonusWeaponAndTheSpecialWeapon) {
    LevelData level = Level({WeaponClass::Pistol, WeaponClass::Rifle});
    // The bonus flag sets the level's class list aside: neither the equipped pistol nor the
    // equipped rifle appears in the results below. The special weapon comes after the bonus
    // weapon.
    level.IsBonusLevel = true;
    level.BonusWeaponData = &Data("Rifle_Sentinel");
    EXPECT_EQ(helper->WantedWeapons(level), std::vector<WeaponData*>{&Data("Rifle_Sentinel")});
    level.SpecialWeaponData = &Data("Special_Thunderclap");
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(helper->WantedWeapons(level), (std::vector<WeaponData*>{&Data("Rifle_Sentinel"), &Data("Special_Thunderclap")}));
}

TEST_F(WeaponLoading, OneClassOnlyUsesTheSavedSelectionOnlyWhereTheLevelAllowsIt) {
    helper->m_OnlyLoadFirstWeapon = true;
    helper->m_LoadSelected = true;
    struct Case {
        std::vector<WeaponClass> classes;
        int saved;
        WeaponClass expected;
    };
    // Saved class 1 is the rifle: it wins over the pistol where both are listed, but a level with
    // pistol and sniper falls back to its first class, the pistol. Saved 0 is not in the fourth
    // list and 42 matches no class, so both of those give the rifle, again the first entry.
    for (const Case& c : {Case{{WeaponClass::Pistol, WeaponClass::Rifle}, 1, WeaponClass::Rifle},
                          Case{{WeaponClass::Sniper}, 1, WeaponClass::Sniper},
                          Case{{WeaponClass::Pistol, WeaponClass::Sniper}, 1, WeaponClass::Pistol},
                          Case{{WeaponClass::Rifle, WeaponClass::Sniper}, 0, WeaponClass::Rifle},
                          Case{{WeaponClass::Rifle, WeaponClass::Sniper}, 42, WeaponClass::Rifle}}) {
        engine::PlayerPrefs::SetInt(WeaponInventory::kSelectedWeaponClassKey, c.saved);
        EXPECT_EQ(helper->WantedWeapons(Level(c.classes)), std::vector<WeaponData*>{Equipped(c.expected)})
            << "saved " << c.saved << ", first class " << static_cast<int>(c.classes.front());
    }
}

TEST_F(WeaponLoading, ATemplateThatCannotLoadEndsThePreloadAsFailedAndTheOthersStillLoad) {
    engine::LogCapture log;
    // The delay keeps the loads unfinished after the start call, so the Loading status can be
    // observed.
    h->Assets().SetLatency(2);
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    // Breaks the equipped pistol's key before the preload starts, while the rifle's stays valid.
    Equipped(WeaponClass::Pistol)->WeaponRef.key = "Weapon_Missing";
    helper->StartWeaponPreload();
    EXPECT_EQ(helper->Status(), WeaponLoadHelper::PreloadStatus::Loading);
    ASSERT_TRUE(h->RunUntil([&] { return helper->IsPreloadFinished(); }, 120));
    EXPECT_EQ(helper->Status(), WeaponLoadHelper::PreloadStatus::Failed);
    // One failed template is enough to keep this flag false, though the rifle's template is there
    // to use. Being finished and being fully loaded are separate answers.
    EXPECT_FALSE(helper->AllWeaponsLoadedToMemory);
    EXPECT_TRUE(helper->HasFailed(Equipped(WeaponClass::Pistol)));
    EXPECT_NE(helper->LoadedTemplate(Equipped(WeaponClass::Rifle)), nullptr);
    EXPECT_TRUE(log.Contains("did not load", engine::LogLevel::Error));

    // A second preload while one runs replaces it: the rifle is loaded once.
    CurrentLevel().WeaponClasses = {WeaponClass::Rifle, WeaponClass::Sniper};
    helper->StartWeaponPreload();
    helper->StartWeaponPreload();
    ASSERT_TRUE(h->RunUntil([&] { return helper->IsPreloadFinished(); }, 120));
    EXPECT_EQ(helper->Status(), WeaponLoadHelper::PreloadStatus::Loaded);
    // The failed preload had loaded the rifle too, and two more preloads asked for it since. A
    // count of 1 means that none of the earlier requests still holds a reference.
    EXPECT_EQ(h->Assets().ReferenceCount(Equipped(WeaponClass::Rifle)->WeaponRef.key), 1);
    EXPECT_EQ(h->Assets().ReferenceCount(Equipped(WeaponClass::Sniper)->WeaponRef.key), 1);
}

TEST_F(WeaponLoading, TheStartingWeaponIsTheLevelsFirstClassOrTheAllowedSelection) {
    engine::SceneObject& scene = h->GetWorld().CreateObject("Mission");
    auto* chooser = scene.AddComponent<WeaponOverride>();
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol, WeaponClass::Rifle};
    engine::PlayerPrefs::SetInt(WeaponInventory::kSelectedWeaponClassKey, 1);
    // The rifle is saved and allowed, yet the first class is returned until the preference flag is
    // switched on.
    EXPECT_EQ(chooser->GetCurrentWeaponData(), Equipped(WeaponClass::Pistol));
    chooser->m_GetSelectionPreference = true;
    EXPECT_EQ(chooser->GetCurrentWeaponData(), Equipped(WeaponClass::Rifle));
    engine::PlayerPrefs::SetInt(WeaponInventory::kSelectedWeaponClassKey, 2);
    EXPECT_EQ(chooser->GetCurrentWeaponData(), Equipped(WeaponClass::Pistol)) << "a sniper is not allowed here";
    // With the level data switched off, the override weapon is returned even though the level
    // lists no sniper.
    chooser->m_GetFromLevelData = false;
    chooser->m_OverrideWeapon = &Data("Sniper_Farsight");
    EXPECT_EQ(chooser->GetCurrentWeaponData(), &Data("Sniper_Farsight"));
}

}  // namespace
