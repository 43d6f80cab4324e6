/*
 * Turns chest lines into reward objects in one pass over the configuration. Each line goes through
 * a random roll, then a gate on the first catalogue entry of its type, then a helper for that
 * type. The currency helper uses the gate entry itself, while the card, skin and weapon helpers
 * search the whole catalogue again with their own conditions. The helpers share the item list and
 * the level index, so the index is stored before the first of them runs.
 */
#include "game/progression/ChestDataGenerator.h"

#include "framework/RandomNumber.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/SimpleRewardManager.h"
#include "game/progression/WeaponData.h"

#include <algorithm>

namespace Dorvane::Reward {

using KorvaKit::Utilities::RandomNumber;
using RewardDataExtensions::IsMinimumLevelCompleted;

const std::vector<std::shared_ptr<IRewardableItem>>& ChestDataGenerator::GenerateData(const ChestConfiguration& config, int levelIndex,
                                                                                      const SimpleRewardManager* catalogue) {
    _levelIndex = levelIndex;
    // Starts from an empty list on each call. The returned reference is to this member, so a later
    // call changes what an earlier caller still holds.
    _rewardableItems = {};
    if (!catalogue) catalogue = SimpleRewardManager::Instance;
    if (!catalogue) return _rewardableItems;
    const std::vector<const IRewardData*> datas = catalogue->Datas();

    for (const ChestItemConfigurationData& line : config.m_ItemConfigurations) {
        // The roll comes before the gate, so a line whose reward is not yet available still uses
        // up its draw.
        if (!RandomNumber::PassesProbability(line.m_Probability)) continue;
        auto first = std::find_if(datas.begin(), datas.end(), [&](const IRewardData* d) { return d->RewardType() == line.m_RewardType; });
        // A type missing from the catalogue ends the line here, as does a first entry whose level
        // is not reached, even if later entries of that type would pass.
        if (first == datas.end() || !IsMinimumLevelCompleted(**first, levelIndex)) continue;
        switch (line.m_RewardType) {
            case RewardType::Money:
            case RewardType::Star: AddCurrency(**first, line); break;
            case RewardType::Skin:
            case RewardType::PremiumSkin: AddSkin(datas, line.m_RewardType); break;
            case RewardType::Card: AddCard(datas, line); break;
            case RewardType::Weapon: AddWeapon(datas); break;
            default: break;
        }
    }
    return _rewardableItems;
}

void ChestDataGenerator::AddCurrency(const IRewardData& gate, const ChestItemConfigurationData& line) {
    // The gate was matched by its reported type only; the cast checks that it really is a currency
    // entry.
    const auto* entry = dynamic_cast<const RewardCurrencyData*>(&gate);
    if (!entry) return;
    const int amount = entry->GetCurrencyAmuont();
    if (amount == 0) return;
    // For example, an amount of 25 with a multiplier of 1.5 gives 37.5 before rounding.
    const float multiplied = line.m_Multiplier * static_cast<float>(amount);  // single precision, then rounded
    _rewardableItems.push_back(std::make_shared<CurrencyReward>(entry->m_Currency.Get(), RoundRewardAmount(multiplied)));
}

void ChestDataGenerator::AddCard(const std::vector<const IRewardData*>& datas, const ChestItemConfigurationData& line) {
    std::vector<const RewardCardData*> candidates;
    for (const IRewardData* data : datas) {
        const auto* entry = dynamic_cast<const RewardCardData*>(data);
        // Characters that need no more cards are left out, so the draw below cannot pick one of
        // them.
        if (entry && IsMinimumLevelCompleted(*entry, _levelIndex) && entry->m_PlayerData && entry->m_PlayerData->CardsNeededToUnlock() != 0)
            candidates.push_back(entry);
    }
    if (candidates.empty()) return;
    const RewardCardData* chosen = RandomNumber::GetRandomElement(candidates);
    // The cap to the cards still needed comes before the multiplier.
    const int capped = chosen->GetCardAmuont();
    // A capped amount of 4 with a multiplier of 1.5 gives 6 cards.
    const int cards = RoundRewardAmount(static_cast<double>(line.m_Multiplier * static_cast<float>(capped)));
    _rewardableItems.push_back(std::make_shared<PlayerCardReward>(chosen->m_PlayerData.Get(), cards));
}

void ChestDataGenerator::AddSkin(const std::vector<const IRewardData*>& datas, RewardType type) {
    std::vector<Characters::PlayerSkin*> candidates;
    for (const IRewardData* data : datas) {
        const auto* entry = dynamic_cast<const RewardSkinData*>(data);
        // The type is compared again because normal and premium skins share one entry class;
        // without it a Skin line could give a premium skin.
        if (entry && IsMinimumLevelCompleted(*entry, _levelIndex) && entry->RewardType() == type && entry->m_PlayerSkin &&
            !entry->m_PlayerSkin->Unlocked())
            candidates.push_back(entry->m_PlayerSkin.Get());
    }
    if (candidates.empty()) return;
    // The first candidate in catalogue order is the fallback when there is no manager or none of
    // the candidates belongs to a listed character.
    Characters::PlayerSkin* chosen = candidates.front();
    if (const auto* manager = Characters::PlayerManager::Instance) {
        auto listed = [&](const Characters::PlayerSkin* skin) {
            for (const auto& character : manager->CharacterDatas)
                if (character && std::any_of(character->Skins.begin(), character->Skins.end(), [&](const auto& s) { return s.Get() == skin; }))
                    return true;
            return false;
        };
        // The search runs over the candidates, so catalogue order decides between several listed
        // skins, not the order of the characters.
        auto worn = std::find_if(candidates.begin(), candidates.end(), listed);
        if (worn != candidates.end()) chosen = *worn;
    }
    _rewardableItems.push_back(std::make_shared<PlayerSkinReward>(chosen));
}

void ChestDataGenerator::AddWeapon(const std::vector<const IRewardData*>& datas) {
    for (const IRewardData* data : datas) {
        const auto* entry = dynamic_cast<const RewardWeaponData*>(data);
        // Takes the first locked weapon whose level is reached, so catalogue order is the order in
        // which chests hand weapons out. With none left, the line adds nothing.
        if (entry && IsMinimumLevelCompleted(*entry, _levelIndex) && entry->m_WeaponData && !entry->m_WeaponData->Unlocked()) {
            _rewardableItems.push_back(std::make_shared<WeaponUnlockReward>(entry->m_WeaponData.Get()));
            return;
        }
    }
}

}  // namespace Dorvane::Reward
