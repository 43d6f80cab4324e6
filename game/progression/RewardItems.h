#pragma once
// The things a chest grants. Each item describes itself on a reward card, grants itself and plays its
// grant effect on the card. Granting changes saved state at once; the effects only animate, so a claim
// grants every item before it plays any effect (ChestClaim).
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

#include <string>
#include <vector>

namespace Dorvane::Currencies {
class Currency;
}
namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters
namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data
namespace Dorvane::UI {
class RewardCardBase;
}

namespace Dorvane::Reward {

class IRewardableItem {
public:
    virtual ~IRewardableItem() = default;
    virtual std::string RewardIcon() const = 0;
    virtual std::string RewardTitle() const = 0;
    virtual std::string OtherInfo() const = 0;
    virtual std::string RewardType() const = 0;
    virtual void GrantReward() = 0;
    // Does nothing without a card.
    virtual void RewardGrantEffect(UI::RewardCardBase* card) = 0;
};

// An amount of a wallet. The grant credits the wallet without its change event, so the wallet's labels
// keep the old number until the card's countdown ends and the effect raises it.
class CurrencyReward : public IRewardableItem {
public:
    CurrencyReward() = default;
    CurrencyReward(Currencies::Currency* currency, int amount);

    engine::Ref<Currencies::Currency> m_Currency;
    int m_Amount = 0;

    std::string RewardIcon() const override;
    std::string RewardTitle() const override { return "+" + std::to_string(m_Amount); }
    std::string OtherInfo() const override { return {}; }
    std::string RewardType() const override { return "Currency Reward"; }
    void GrantReward() override;
    void RewardGrantEffect(UI::RewardCardBase* card) override;
};

// Cards of a character; enough of them unlock it.
class PlayerCardReward : public IRewardableItem {
public:
    PlayerCardReward() = default;
    PlayerCardReward(Characters::PlayerData* character, int cards);

    engine::Ref<Characters::PlayerData> PlayerData;
    int NoOfCards = 0;

    std::string RewardIcon() const override;
    std::string RewardTitle() const override { return "+" + std::to_string(NoOfCards) + " Cards"; }
    std::string OtherInfo() const override;
    std::string RewardType() const override { return "Skin Reward"; }
    void GrantReward() override;
    void RewardGrantEffect(UI::RewardCardBase* card) override;
};

// A character skin: unlocked and tagged new, worn by every character that lists it, and the last such
// character becomes the equipped one.
class PlayerSkinReward : public IRewardableItem {
public:
    PlayerSkinReward() = default;
    explicit PlayerSkinReward(Characters::PlayerSkin* skin);

    engine::Ref<Characters::PlayerSkin> Skin;
    std::string m_OtherInfo;

    std::string RewardIcon() const override;
    std::string RewardTitle() const override { return GetProperRewardTile(); }
    std::string OtherInfo() const override { return m_OtherInfo; }
    std::string RewardType() const override { return "Skin Reward"; }
    void GrantReward() override;
    void RewardGrantEffect(UI::RewardCardBase* card) override;
    std::string GetProperRewardTile() const { return "New Skin"; }
};

// A weapon: bought, unlocked, tagged new and pending for the main menu.
class WeaponUnlockReward : public IRewardableItem {
public:
    WeaponUnlockReward() = default;
    explicit WeaponUnlockReward(Data::WeaponData* weapon);

    engine::Ref<Data::WeaponData> m_WeaponData;

    std::string RewardIcon() const override;
    std::string RewardTitle() const override;
    std::string OtherInfo() const override { return {}; }
    std::string RewardType() const override { return "Weapon Unlock Reward"; }
    void GrantReward() override;
    void RewardGrantEffect(UI::RewardCardBase* card) override;
};

// An attachment of a weapon, unlocked and tagged new.
class WeaponAttachmentReward : public IRewardableItem {
public:
    WeaponAttachmentReward() = default;
    WeaponAttachmentReward(Data::WeaponData* weapon, Data::AttachmentData* attachment);

    engine::Ref<Data::WeaponData> m_WeaponData;
    engine::Ref<Data::AttachmentData> AttachmentData;

    std::string RewardIcon() const override;
    std::string RewardTitle() const override { return GetProperRewardTile(); }
    std::string OtherInfo() const override;
    std::string RewardType() const override { return "Attachment Reward"; }
    void GrantReward() override;
    void RewardGrantEffect(UI::RewardCardBase* card) override;

    // "Scope", "Muzzle", "Laser" or "Grip" by the attachment's type, else "Attachment".
    std::string GetProperRewardTile() const;
    std::string WeaponIcon() const;
    // The attachments the weapon accepts (its saved state reloaded): the choices an author has.
    std::vector<Data::AttachmentData*> GetValidAttachmentData() const;
    // An author changed the weapon: the attachment no longer applies.
    void OnWeaponDataChange() { AttachmentData = nullptr; }
};

class DynamicWeaponAttachmentReward : public WeaponAttachmentReward {
public:
    void Init(Data::WeaponData* weapon, Data::AttachmentData* attachment);
};

}  // namespace Dorvane::Reward
