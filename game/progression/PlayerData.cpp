/*
 * Keeps one character's unlock flag, tier and equipped skin in PlayerPrefs, with copies in memory.
 * Unlocked() reads the store again on every call, while the tier and skin are served from memory
 * until Cleanup clears them. Cards added through AddCards go to the shared stack; once the balance
 * reaches the total, the unlock is saved and passed to the reward recorder. The tier is an index
 * into Stats, and the stat getters guard that index because the table can change under a saved
 * tier.
 */
#include "game/progression/PlayerData.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ContentError.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/SaveKeys.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Characters {

using engine::PlayerPrefs;

// The private members are left out because they mirror PlayerPrefs and do not come from content.
void PlayerData::Reflect(engine::TypeBuilder<PlayerData>& t) {
    t.Field("DisplayName", &PlayerData::DisplayName)
        .Field("UniqueName", &PlayerData::UniqueName)
        .Field("InitiallyUnlocked", &PlayerData::InitiallyUnlocked)
        .Field("TotalCardsNeededToUnlock", &PlayerData::TotalCardsNeededToUnlock)
        .Field("m_Cards", &PlayerData::m_Cards)
        .Field("DefaultSkin", &PlayerData::DefaultSkin)
        .Field("SkinRefLabel", &PlayerData::SkinRefLabel)
        .Field("Stats", &PlayerData::Stats)
        .Field("Skins", &PlayerData::Skins)
        .Field("LevelMinMax", &PlayerData::LevelMinMax)
        .Field("m_ImportLink", &PlayerData::m_ImportLink);
}

void PlayerData::CheckContent(std::vector<engine::ContentError>& problems) const {
    if (UniqueName.empty()) problems.push_back(Problem("UniqueName", "empty: the character's saved keys would have no prefix"));
    if (Stats.empty()) problems.push_back(Problem("Stats", "a character needs at least one tier"));
}

void PlayerData::OnEnable() {
    KorvaKit::ResetAndCleanupUtilities::RegisterForCleanupOnExitingPlayMode(*this);
    SaveKeys::Claim(UnlockSaveKey(), *this, "UniqueName");
    SaveKeys::Claim(LevelSaveKey(), *this, "UniqueName");
    // This key is built from the asset's name, so renaming the asset loses the saved skin, while
    // changing UniqueName loses the unlock and the tier.
    SaveKeys::Claim(EquippedSkinSaveKey(), *this, "the asset's name");
    tier = LoadLevelData();
    // Writing the value back gives a character without a saved tier a stored 0.
    PlayerPrefs::SetInt(LevelSaveKey(), tier);
}

bool PlayerData::Unlocked() {
    if (PlayerPrefs::HasKey(UnlockSaveKey())) {
        unlocked = PlayerPrefs::GetInt(UnlockSaveKey(), 0) == 1;
    } else {
        // Decided once: with a total of 10 and 4 cards held, 0 is saved, and later cards unlock
        // the character only through AddCards. A total of 0 with a card stack unlocks at once.
        unlocked = InitiallyUnlocked || (m_Cards && CurrentNoOfCards() >= TotalCardsNeededToUnlock);
        PlayerPrefs::SetInt(UnlockSaveKey(), unlocked ? 1 : 0);
    }
    return unlocked;
}

void PlayerData::SetUnlocked(bool value) {
    unlocked = value;
    PlayerPrefs::SetInt(UnlockSaveKey(), value ? 1 : 0);
}

// Surplus cards give 0, not a negative count; without a stack the whole total is still needed.
int PlayerData::CardsNeededToUnlock() const { return std::max(0, TotalCardsNeededToUnlock - CurrentNoOfCards()); }

std::string PlayerData::CardIcon() const { return m_Cards ? m_Cards->Icon : std::string(); }

int PlayerData::CurrentNoOfCards() const { return m_Cards ? m_Cards->CurrencyInAccount : 0; }

void PlayerData::AddCards(int count, const std::string& place) {
    if (!m_Cards) {
        engine::log::Error("{}: {} has no card stack (m_Cards); {} card(s) are lost", SourceFile(), Name(), count);
        return;
    }
    m_Cards->AddToAccount(count, Currencies::Currency::FlowType::Other, place, true);
    // Must follow the add, since it reads the new balance: 7 held plus 3 against a total of 10
    // leaves 0 and unlocks.
    if (TotalCardsNeededToUnlock - m_Cards->CurrencyInAccount <= 0) UnlockAsReward();
}

void PlayerData::UnlockAsReward() {
    SetUnlocked(true);
    // Without a recorder the unlock is still saved; only the pending reward is skipped.
    if (IRewardRecorder* recorder = ProgressionLinks::RewardRecorder()) recorder->SetReward(this);
}

PlayerSkin* PlayerData::CurrenlyEquippedSkin() {
    if (currenlyEquippedSkin) return currenlyEquippedSkin.Get();
    const std::string fallback = DefaultSkin ? DefaultSkin->UniqId : std::string();
    const std::string saved = PlayerPrefs::GetString(EquippedSkinSaveKey(), fallback);
    for (const auto& skin : Skins) {
        if (skin && skin->UniqId == saved) {
            currenlyEquippedSkin = skin;
            return skin.Get();
        }
    }
    // A failed search is not cached, so the next call searches again.
    return nullptr;
}

// Expects a skin from Skins, because after Cleanup the saved id is looked up only there. Null
// keeps the current skin.
void PlayerData::EquipSkin(PlayerSkin* skin) {
    if (!skin) return;
    currenlyEquippedSkin.Reset(skin);
    PlayerPrefs::SetString(EquippedSkinSaveKey(), skin->UniqId);
}

// Not const: IsNew() writes a 0 for each skin whose flag was never saved.
int PlayerData::GetTotalNumberOfNewSkins() {
    int count = 0;
    for (const auto& skin : Skins)
        if (skin && skin->IsNew()) ++count;
    return count;
}

int PlayerData::Tier() {
    // -1 marks a tier not yet loaded, the state Cleanup restores.
    if (tier == -1) tier = LoadLevelData();
    return tier;
}

void PlayerData::SetTier(int value) {
    tier = value;
    PlayerPrefs::SetInt(LevelSaveKey(), value);
}

int PlayerData::LoadLevelData() const { return PlayerPrefs::GetInt(LevelSaveKey(), 0); }

const PlayerUpgradableStats* PlayerData::GetCurrentStat() {
    if (Stats.empty()) return nullptr;
    // With 3 tiers, a saved 7 reads index 2 and a negative value reads index 0.
    const int index = std::clamp(Tier(), 0, static_cast<int>(Stats.size()) - 1);
    return &Stats[static_cast<std::size_t>(index)];
}

const PlayerUpgradableStats* PlayerData::GetNextStat() {
    const int next = std::max(Tier(), 0) + 1;
    if (next >= static_cast<int>(Stats.size())) return nullptr;
    return &Stats[static_cast<std::size_t>(next)];
}

// Tiers 0 to 5 are level 0, and tier 6 starts level 1.
int PlayerData::CurrentLevel() { return static_cast<int>(std::floor(static_cast<double>(Tier()) / TIER_PER_LEVEL)); }

bool PlayerData::Upgrade() {
    // Starts from the saved tier, not the cached one, and charges nothing: paying Price is up to
    // the caller.
    const int saved = std::max(0, LoadLevelData());
    // The signed cast matters for an empty table: the limit becomes -1, so the upgrade is refused
    // instead of the size wrapping around.
    if (saved >= static_cast<int>(Stats.size()) - 1) return false;
    tier = saved + 1;
    PlayerPrefs::SetInt(LevelSaveKey(), tier);
    return true;
}

void PlayerData::Cleanup() {
    tier = -1;
    currenlyEquippedSkin.Reset();
}

std::vector<Data::TableError> PlayerData::Import(const std::string& text) {
    Data::CharacterTableParse parsed = Data::ParseCharacterTable(text);
    // Replacing Stats invalidates pointers that GetCurrentStat or GetNextStat returned earlier.
    // The saved tier is left as it is.
    if (parsed.Ok()) Stats = std::move(parsed.tiers);
    return parsed.errors;
}

}  // namespace Dorvane::Characters
