/*
 * Carries out the grants and card effects of the reward kinds. A grant forwards to the asset that
 * owns the progress (wallet, character, skin or weapon), while the effect works on the card that
 * shows it. Currency is the exception: its effect also refreshes the wallet once the card's
 * countdown ends, so the grant has to run first. Icons and names are read from the asset at each
 * call, and an item whose asset is unset shows fallback text and grants nothing.
 */
#include "game/progression/RewardItems.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/RewardCardBase.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Reward {

using Currencies::Currency;

namespace {
constexpr float kCardShrinkDuration = 0.15f;
}

// ---- currency ----

CurrencyReward::CurrencyReward(Currency* currency, int amount) : m_Currency(currency), m_Amount(amount) {}

std::string CurrencyReward::RewardIcon() const { return m_Currency ? m_Currency->Icon : std::string(); }

void CurrencyReward::GrantReward() {
    // A wallet adds a negative amount as its magnitude, so m_Amount has to be 0 or more;
    // SimpleRewardManager::CheckContent reports negative maximums for that reason.
    if (m_Currency) m_Currency->AddToAccount(m_Amount, Currency::FlowType::Other, "Chest", false);
}

void CurrencyReward::RewardGrantEffect(UI::RewardCardBase* card) {
    if (!card) return;
    card->PlayParticle(m_Currency.Get());
    // The callback gets its own refs instead of `this` and the raw card pointer, so it does not
    // need this item to exist when the countdown ends. Both refs are tested again at that point.
    engine::Ref<Currency> currency = m_Currency;
    engine::Ref<UI::RewardCardBase> cardRef(card);
    card->DecreaseCurrencyAmountTxtToZero([currency, cardRef] {
        // The balance was credited at the grant; only now do the labels count to it.
        if (currency) currency->Refresh();
        // The card shrinks away only after its number has reached zero; a card without a holder
        // just skips the shrink.
        if (cardRef)
            if (engine::Transform* holder = cardRef->Holder()) engine::DOScale(*holder, 0.0f, kCardShrinkDuration);
    });
}

// ---- character cards ----

PlayerCardReward::PlayerCardReward(Characters::PlayerData* character, int cards) : PlayerData(character), NoOfCards(cards) {}

std::string PlayerCardReward::RewardIcon() const { return PlayerData ? PlayerData->CardIcon() : std::string(); }

std::string PlayerCardReward::OtherInfo() const { return PlayerData ? "( " + PlayerData->DisplayName + " )" : std::string(); }

void PlayerCardReward::GrantReward() {
    // No cap is applied here. RewardCardData::GetCardAmuont is the step that limits a rolled count
    // to what the character needs.
    if (PlayerData) PlayerData->AddCards(NoOfCards, "Chest");
}

void PlayerCardReward::RewardGrantEffect(UI::RewardCardBase* card) {
    if (card) card->SendDuplicateRewardCardToCharacterIcon();
}

// ---- skin ----

PlayerSkinReward::PlayerSkinReward(Characters::PlayerSkin* skin) : Skin(skin) {}

std::string PlayerSkinReward::RewardIcon() const { return Skin ? Skin->Icon : std::string(); }

// Unlocks the skin first, so it is already unlocked when a character puts it on. Without a
// PlayerManager the unlock still stands, but nobody is dressed in it.
void PlayerSkinReward::GrantReward() {
    if (!Skin) return;
    Skin->UnlockAsReward(true);
    auto* manager = Characters::PlayerManager::Instance;
    if (!manager) return;
    Characters::PlayerData* wearer = nullptr;
    for (const auto& character : manager->CharacterDatas) {
        if (!character) continue;
        for (const auto& listed : character->Skins) {
            // Matched by identity, not by name. Skin is known to be set here, so unset list
            // entries never match.
            if (listed.Get() != Skin.Get()) continue;
            character->EquipSkin(Skin.Get());
            wearer = character.Get();
            // Leaves only the skin list, so a skin listed twice is equipped once and the search
            // goes on with the next character. If the first and third characters list it, both
            // wear it and the third ends up as wearer.
            break;
        }
    }
    // Runs once after the loop, so only the final wearer is made current; if no character lists
    // the skin, the current one stays.
    if (wearer) manager->EquipCharacter(wearer);
}

void PlayerSkinReward::RewardGrantEffect(UI::RewardCardBase* card) {
    if (card) card->SendDuplicateRewardCardToCharacterIcon();
}

// ---- weapon ----

WeaponUnlockReward::WeaponUnlockReward(Data::WeaponData* weapon) : m_WeaponData(weapon) {}

std::string WeaponUnlockReward::RewardIcon() const { return m_WeaponData ? m_WeaponData->m_WeaponSprite : std::string(); }

std::string WeaponUnlockReward::RewardTitle() const { return m_WeaponData ? m_WeaponData->DisplayName : std::string(); }

void WeaponUnlockReward::GrantReward() {
    if (m_WeaponData) m_WeaponData->UnlockAsReward();
}

void WeaponUnlockReward::RewardGrantEffect(UI::RewardCardBase* card) {
    if (card) card->SendDuplicateRewardCardToGunIcon();
}

// ---- attachment ----

WeaponAttachmentReward::WeaponAttachmentReward(Data::WeaponData* weapon, Data::AttachmentData* attachment)
    : m_WeaponData(weapon), AttachmentData(attachment) {}

std::string WeaponAttachmentReward::RewardIcon() const { return AttachmentData ? AttachmentData->Icon : std::string(); }

std::string WeaponAttachmentReward::OtherInfo() const { return m_WeaponData ? m_WeaponData->DisplayName : std::string(); }

std::string WeaponAttachmentReward::WeaponIcon() const { return m_WeaponData ? m_WeaponData->m_WeaponSprite : std::string(); }

std::string WeaponAttachmentReward::GetProperRewardTile() const {
    // A missing attachment and a type without its own title, such as AttachmentType::Skin, share
    // the general word.
    if (!AttachmentData) return "Attachment";
    switch (AttachmentData->Type) {
        case Data::AttachmentType::Scope: return "Scope";
        case Data::AttachmentType::Muzzle: return "Muzzle";
        case Data::AttachmentType::Laser: return "Laser";
        case Data::AttachmentType::Grip: return "Grip";
        default: return "Attachment";
    }
}

// Entries with no attachment set are left out, so the returned pointers are non-null, unlike those
// of StatReward::AttachmentsData. The caller borrows them and owns nothing.
std::vector<Data::AttachmentData*> WeaponAttachmentReward::GetValidAttachmentData() const {
    std::vector<Data::AttachmentData*> valid;
    if (!m_WeaponData) return valid;
    for (const auto& compatibility : m_WeaponData->AttachmentCompatibilities())
        if (compatibility.AttachmentData) valid.push_back(compatibility.AttachmentData.Get());
    return valid;
}

void WeaponAttachmentReward::GrantReward() {
    if (m_WeaponData && AttachmentData) m_WeaponData->UnlockAttachment(AttachmentData.Get(), true);
}

void WeaponAttachmentReward::RewardGrantEffect(UI::RewardCardBase* card) {
    if (card) card->SendDuplicateRewardCardToGunIcon();
}

// Fills the pair after default construction. Both are stored as given; if either is null,
// GrantReward does nothing.
void DynamicWeaponAttachmentReward::Init(Data::WeaponData* weapon, Data::AttachmentData* attachment) {
    m_WeaponData = weapon;
    AttachmentData = attachment;
}

}  // namespace Dorvane::Reward
