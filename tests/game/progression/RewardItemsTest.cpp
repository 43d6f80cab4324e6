// Reward items: what each shows on its card and what its grant changes in the saved state.
#include "ProgressionTestSupport.h"

#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/RewardItems.h"

namespace progression_test {
namespace {

using Dorvane::Characters::PlayerData;
using Dorvane::Characters::PlayerManager;
using Dorvane::Characters::PlayerSkin;
using Dorvane::Currencies::Currency;
using Dorvane::Data::AttachmentData;
using Dorvane::Data::WeaponData;
using namespace Dorvane::Reward;

// Adds to the shared fixture a wallet with 40 cash and a second character, Ana, who needs 5 cards
// and lists the same two skins as Hero. The manager lists Hero before Ana, and the skin test
// depends on that order.
class RewardItems : public ProgressionTest {
protected:
    RewardItems() {
        Write("assets/currencies/Cash.json", R"({"$type": "Currency", "Label": "Cash", "Icon": "cash", "StartingAmount": 40})");
        Write("assets/currencies/AnaCards.json", R"({"$type": "Currency", "Label": "AnaCards", "Icon": "ana_card"})");
        Write("assets/characters/Ana.json",
              R"({"$type": "PlayerData", "UniqueName": "Ana", "DisplayName": "Ana", "TotalCardsNeededToUnlock": 5, "m_Cards": "AnaCards",
                  "DefaultSkin": "Hero_Basic", "Skins": ["Hero_Basic", "Hero_Gold"], "Stats": [{"Health": 100, "Price": 0}]})");
        Write("assets/PlayerManager.json", R"({"$type": "PlayerManager", "m_DefaultCharacter": "Hero", "CharacterDatas": ["Hero", "Ana"]})");
    }
};

TEST_F(RewardItems, ACurrencyGrantIsSavedAtOnceWithoutTheLabelsEvent) {
    Currency& cash = Get<Currency>("Cash");
    cash.Initialize();
    int updates = 0;
    auto watch = cash.Update.Subscribe([&] { ++updates; });
    CurrencyReward reward(&cash, 250);
    EXPECT_EQ(reward.RewardTitle(), "+250");
    EXPECT_EQ(reward.RewardIcon(), "cash");
    EXPECT_EQ(reward.RewardType(), "Currency Reward");
    // The grant adds 250 to the starting 40 and saves 290 straight away. It also reports a flow,
    // but it leaves Update unraised, so a label that listens to it keeps the old number for now.
    reward.GrantReward();
    EXPECT_EQ(store.GetInt("Cash_save_data"), 290);
    EXPECT_EQ(updates, 0) << "the labels wait for the card's countdown";
    ASSERT_EQ(analytics.flows.size(), 1u);
    EXPECT_EQ(analytics.flows[0].place, "Chest");
    reward.RewardGrantEffect(nullptr);  // no card: nothing
    EXPECT_EQ(updates, 0);
}

TEST_F(RewardItems, CardsShowTheCharacterAndUnlockItAtItsTotal) {
    PlayerData& ana = Get<PlayerData>("Ana");
    // This test loads no CurrencyManager, so the card stack is initialized by hand before cards
    // are added to it.
    ana.m_Cards->Initialize();
    PlayerCardReward reward(&ana, 3);
    EXPECT_EQ(reward.RewardTitle(), "+3 Cards");
    EXPECT_EQ(reward.OtherInfo(), "( Ana )");
    EXPECT_EQ(reward.RewardIcon(), "ana_card");
    EXPECT_EQ(PlayerCardReward().OtherInfo(), "") << "no character, no extra line";
    // The first grant gives 3 of the 5 cards needed. The second makes 6, so the unlock happens on
    // reaching or passing the total, not only on hitting it exactly.
    reward.GrantReward();
    EXPECT_FALSE(ana.Unlocked());
    reward.GrantReward();
    EXPECT_TRUE(ana.Unlocked());
    // Two grants leave a single entry: the character is recorded when it unlocks, not each time
    // cards arrive.
    EXPECT_EQ(rewards.rewards, std::vector<std::string>{"Ana"}) << "pending for the menu";
}

TEST_F(RewardItems, ASkinListedByTwoCharactersIsWornByBothAndTheLaterOneIsEquipped) {
    PlayerManager& manager = Get<PlayerManager>("PlayerManager");
    PlayerSkin& gold = Get<PlayerSkin>("Hero_Gold");
    // The reward is given only the skin. Hero and Ana both list it, so both end up wearing it, and
    // Ana, the later one in CharacterDatas, ends as the equipped character.
    PlayerSkinReward reward(&gold);
    EXPECT_EQ(reward.RewardTitle(), "New Skin");
    reward.GrantReward();
    EXPECT_EQ(store.GetInt("hero_gold_unlocked"), 1);
    EXPECT_EQ(store.GetInt("hero_gold_new"), 1);
    EXPECT_EQ(Get<PlayerData>("Hero").CurrenlyEquippedSkin(), &gold);
    EXPECT_EQ(Get<PlayerData>("Ana").CurrenlyEquippedSkin(), &gold);
    EXPECT_EQ(manager.CurrenlyEquippedCharacter(), &Get<PlayerData>("Ana"));
}

TEST_F(RewardItems, AWeaponAndAnAttachmentAreGrantedWithTheirFlags) {
    WeaponData& gun = Get<WeaponData>("Gun");
    WeaponUnlockReward weapon(&gun);
    EXPECT_EQ(weapon.RewardTitle(), "Gun");
    // A single grant marks the weapon as bought, unlocked and new, and records it once as a
    // pending reward.
    weapon.GrantReward();
    EXPECT_EQ(store.GetInt("Gun_buyState"), 1);
    EXPECT_EQ(store.GetInt("Gun_unlocked"), 1);
    EXPECT_EQ(store.GetInt("Gun_NewUnlocked"), 1);
    EXPECT_EQ(rewards.rewards, std::vector<std::string>{"Gun"});

    struct Title {
        const char* attachment;
        const char* title;
    };
    // A scope and a grip are titled by their type, while a skin gets the general title
    // "Attachment".
    for (const Title& t : {Title{"Scope_B", "Scope"}, Title{"Grip_A", "Grip"}, Title{"Skin_A", "Attachment"}})
        EXPECT_EQ(WeaponAttachmentReward(&gun, &Get<AttachmentData>(t.attachment)).RewardTitle(), t.title);
    WeaponAttachmentReward scope(&gun, &Get<AttachmentData>("Scope_B"));
    EXPECT_EQ(scope.OtherInfo(), "Gun");
    // All four compatibilities of the gun count here, including Scope_A and Grip_A, which are
    // unlocked already.
    EXPECT_EQ(scope.GetValidAttachmentData().size(), 4u);
    // Scope_B starts locked in the fixture, so both checks below can only pass through this grant.
    scope.GrantReward();
    EXPECT_TRUE(gun.IsAttachmentUnlocked(&Get<AttachmentData>("Scope_B")));
    EXPECT_TRUE(gun.IsAttachmentNewUnlocked(&Get<AttachmentData>("Scope_B")));
    // After the weapon changes, the card no longer carries the title of the earlier scope: "Scope"
    // falls back to "Attachment".
    scope.OnWeaponDataChange();
    EXPECT_EQ(scope.RewardTitle(), "Attachment");
}

}  // namespace
}  // namespace progression_test
