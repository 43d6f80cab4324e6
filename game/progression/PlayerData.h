#pragma once
// One playable character: its card stack and the unlock it buys, its upgrade tiers and its skins.
// Saved under "<UniqueName>_unlocked" and "<UniqueName>_Level"; the equipped skin under
// "<asset name>_EquippedSkinKey".
#include "engine/assets/AssetReference.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/ICleanupOnExitingPlaymode.h"
#include "game/progression/BalancingTable.h"
#include "game/progression/Currency.h"
#include "game/progression/LevelRange.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/PlayerUpgradableStats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dorvane::Characters {

class PlayerData : public engine::DataAsset, public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(PlayerData, engine::DataAsset)

public:
    static constexpr int TIER_PER_LEVEL = 6;

    std::string DisplayName;
    // Stable identifier and prefix of the character's saved keys.
    std::string UniqueName;
    bool InitiallyUnlocked = false;
    std::int32_t TotalCardsNeededToUnlock = 0;
    engine::Ref<Currencies::Currency> m_Cards;
    engine::Ref<PlayerSkin> DefaultSkin;
    // Label of the downloadable content with the character's skins.
    engine::AssetReference SkinRefLabel;
    // The tiers, index = tier; at least one.
    std::vector<PlayerUpgradableStats> Stats;
    std::vector<engine::Ref<PlayerSkin>> Skins;
    Data::LevelRange LevelMinMax;
    std::string m_ImportLink;

    std::string UnlockSaveKey() const { return UniqueName + "_unlocked"; }
    std::string LevelSaveKey() const { return UniqueName + "_Level"; }
    std::string EquippedSkinSaveKey() const { return Name() + "_EquippedSkinKey"; }

    // First read of a missing flag writes 1 when the character starts unlocked or its stack already
    // holds enough cards, else 0.
    bool Unlocked();
    void SetUnlocked(bool value);
    int CardsNeededToUnlock() const;
    std::string CardIcon() const;
    int CurrentNoOfCards() const;
    // Adds to the card stack (events on); reaching the total unlocks the character as a reward.
    void AddCards(int count, const std::string& place);
    void UnlockAsReward();

    // The equipped skin (cached); null when the saved id matches no skin.
    PlayerSkin* CurrenlyEquippedSkin();
    void EquipSkin(PlayerSkin* skin);
    int GetTotalNumberOfNewSkins();

    int Tier();
    void SetTier(int value);
    int LoadLevelData() const;
    // The current tier's stats (a saved tier past the table reads as the last tier); null without tiers.
    const PlayerUpgradableStats* GetCurrentStat();
    // Null at (or past) the last tier.
    const PlayerUpgradableStats* GetNextStat();
    int CurrentLevel();
    // One tier up; false at the last tier.
    bool Upgrade();

    void Cleanup() override;

    // Replaces the tiers with the table's when every row is sound; otherwise nothing changes and the
    // errors are returned.
    std::vector<Data::TableError> Import(const std::string& text);

    void OnEnable() override;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;

    static void Reflect(engine::TypeBuilder<PlayerData>& t);

private:
    bool unlocked = false;
    engine::Ref<PlayerSkin> currenlyEquippedSkin;
    int tier = -1;
};

}  // namespace Dorvane::Characters
