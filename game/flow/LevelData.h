#pragma once
// One mission as authored: its number, the scenes that make it, its reward, the weapon classes it
// allows, its special or bonus weapon and its texts and pictures.
#include "engine/assets/AssetReference.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dorvane {

struct LevelData {
    // Shown to the player; equals the position in LevelCollection::Levels plus 1.
    std::int32_t Number = 0;
    // The mission scene (rooms, characters, level controller).
    engine::AssetReference PrimarySceneRef;
    // The environment under it; empty: the mission scene stands alone.
    engine::AssetReference WorldSceneRef;
    std::int32_t RewardAmount = 0;
    // Readers that need one class take the first.
    std::vector<Data::WeaponClass> WeaponClasses;
    engine::Ref<Data::WeaponData> SpecialWeaponData;
    std::string Thumbnail;
    std::string Icon;
    std::string Brief;
    std::string Note;
    bool IsBonusLevel = false;
    engine::Ref<Data::WeaponData> BonusWeaponData;
    std::vector<std::string> Tags;
    engine::Color ElementColor{0.65f, 0.65f, 0.65f, 1.0f};

    bool HasSpecialWeapon() const { return SpecialWeaponData.Get() != nullptr; }
    // "Mission 3\t\t Pistol Rifle\t\trew: 500\t" (and "\tBonus Level" for a bonus mission).
    std::string GetTagsAsText() const;
    std::string Label() const { return GetTagsAsText(); }

    static void Reflect(engine::TypeBuilder<LevelData>& t);
};

}  // namespace Dorvane
