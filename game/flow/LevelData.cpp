/*
 * Turns one mission record into a single line of text for listings and registers its fields by
 * name with the engine's type builder.
 */
#include "game/flow/LevelData.h"

namespace Dorvane {

std::string LevelData::GetTagsAsText() const {
    std::string text = "Mission " + std::to_string(Number) + "\t\t";
    // Each name brings its own leading blank, so the list starts with a space after the tabs; with
    // no weapon classes the text runs straight on to the reward.
    for (Data::WeaponClass weaponClass : WeaponClasses) text += " " + Data::WeaponClassName(weaponClass);
    text += "\t\trew: " + std::to_string(RewardAmount) + "\t";
    if (IsBonusLevel) text += "\tBonus Level";
    return text;
}

// Each string matches its member's name, so renaming a member means deciding whether its
// registered name changes too.
void LevelData::Reflect(engine::TypeBuilder<LevelData>& t) {
    t.Field("Number", &LevelData::Number);
    t.Field("PrimarySceneRef", &LevelData::PrimarySceneRef);
    t.Field("WorldSceneRef", &LevelData::WorldSceneRef);
    t.Field("RewardAmount", &LevelData::RewardAmount);
    t.Field("WeaponClasses", &LevelData::WeaponClasses);
    t.Field("SpecialWeaponData", &LevelData::SpecialWeaponData);
    t.Field("Thumbnail", &LevelData::Thumbnail);
    t.Field("Icon", &LevelData::Icon);
    t.Field("Brief", &LevelData::Brief);
    t.Field("Note", &LevelData::Note);
    t.Field("IsBonusLevel", &LevelData::IsBonusLevel);
    t.Field("BonusWeaponData", &LevelData::BonusWeaponData);
    t.Field("Tags", &LevelData::Tags);
    t.Field("ElementColor", &LevelData::ElementColor);
}

}  // namespace Dorvane
