/*
 * Tests the fixture rifle "Gun": what its first load saves, how tier, attachments and remote
 * prices combine, and in which order a change is stored and announced. Several tests write a key
 * such as Gun_Level straight into the store and expect the loaded weapon to follow without a
 * reload, because it reads that state when asked. Where order matters, a handler samples the store
 * during the event, and the checks afterwards compare that sample with the final state.
 */
#include "ProgressionTestSupport.h"

#include "engine/device/CurrentServices.h"
#include "engine/device/RecordingRemoteConfig.h"
#include "engine/device/Services.h"
#include "game/progression/RemoteConfigValues.h"

#include <optional>

namespace progression_test {
namespace {

using Dorvane::Data::AttachmentData;
using Dorvane::Data::AttachmentType;
using Dorvane::Data::WeaponData;

// The authored level → weapon schedule, held by a data asset as content would hold it.
class UnlockScheduleHolder : public engine::DataAsset {
    DORVANE_OBJECT(UnlockScheduleHolder, engine::DataAsset)
public:
    Dorvane::Data::WeaponUnlockSchedule m_Schedule;
    // Reflecting the field is what lets the JSON in the schedule test fill it by the name
    // "m_Schedule".
    static void Reflect(engine::TypeBuilder<UnlockScheduleHolder>& t) { t.Field("m_Schedule", &UnlockScheduleHolder::m_Schedule); }
};

class WeaponDataTest : public ProgressionTest {
protected:
    WeaponData& Gun() { return Get<WeaponData>("Gun"); }
    AttachmentData& Attachment(const std::string& id) { return Get<AttachmentData>(id); }
};

TEST_F(WeaponDataTest, FirstLoadWritesTheAuthoredFlagsAndListsAndFlushes) {
    // Loading the weapon is enough to cause the writes; no other call is made. The -1 defaults
    // below tell a missing key from a saved 0.
    Gun();
    EXPECT_EQ(store.GetInt("Gun_unlocked", -1), 0);
    EXPECT_EQ(store.GetInt("Gun_buyState", -1), 0);
    EXPECT_EQ(store.GetString("Gun_AttachmentUnlocksStr"), R"({"Items":["Scope_A","Grip_A"]})");
    EXPECT_EQ(store.GetString("Gun_AttachmentEquippedStr"), R"({"Items":["Scope_A"]})");
    EXPECT_EQ(store.GetString("Gun_AttachmentNewStr"), R"({"Items":[]})");
    // The tier and the new flag stay without a key until something changes them, unlike the flags
    // and lists above.
    EXPECT_FALSE(store.HasKey("Gun_Level"));
    EXPECT_FALSE(store.HasKey("Gun_NewUnlocked"));
    EXPECT_GE(store.SaveCount(), 1);

    store.SetInt("Gun_unlocked", 2);  // only 1 means set
    store.SetInt("Gun_NewUnlocked", 2);  // the new flag: anything but 0
    EXPECT_FALSE(Gun().Unlocked());
    EXPECT_TRUE(Gun().NewUnlocked());
}

TEST_F(WeaponDataTest, ALostListKeyStartsAloneFromTheAuthoredFlags) {
    WeaponData& gun = Gun();
    gun.UnlockAttachment(&Attachment("Scope_B"), true);
    gun.SetAttachmentAsEquipped(false, &Attachment("Scope_A"));
    // Removes one of the three lists and leaves the other two. Only the lost list may be rebuilt
    // from the authored flags. If all three were, Scope_B would be locked again and Scope_A,
    // authored as equipped, would be back on the gun.
    store.DeleteKey("Gun_AttachmentNewStr");
    Restart();

    // The first reference died with Restart(), so the weapon is fetched again and loads from the
    // saved keys.
    WeaponData& again = Gun();
    EXPECT_TRUE(again.IsAttachmentUnlocked(&Attachment("Scope_B")));  // saved unlock kept
    EXPECT_TRUE(again.GetEquipedAttachmentData().empty());             // saved unequip kept
    EXPECT_FALSE(again.IsAttachmentNewUnlocked(&Attachment("Scope_B")));
    EXPECT_EQ(store.GetString("Gun_AttachmentNewStr"), R"({"Items":[]})");
}

TEST_F(WeaponDataTest, ComposedStatsUseTheClampedTierPlusEquippedBonuses) {
    struct Case {
        int saved;
        int tier;
        int damage;
        std::optional<int> nextDamage;
    };
    // Scope_A is equipped: +5 damage, +2 accuracy; spread and field of view stay as authored.
    for (const Case& c : {Case{-3, 0, 15, 25}, Case{3, 3, 45, 55}, Case{7, 4, 55, std::nullopt}}) {
        SCOPED_TRACE(c.saved);
        // The weapon is not reloaded between cases, so each case also shows that the tier is read
        // from the store on use.
        store.SetInt("Gun_Level", c.saved);
        WeaponData& gun = Gun();
        const auto current = gun.GetCurrentLevelUpgrades();
        EXPECT_EQ(gun.Tier(), c.tier);
        EXPECT_EQ(current.Stats.Damage, c.damage);
        EXPECT_FLOAT_EQ(current.Stats.Accuracy, 42.0f);
        EXPECT_FLOAT_EQ(current.Stats.Spread, 1.5f);
        EXPECT_FLOAT_EQ(current.Stats.FovMultiplier, 0.8f);
        const auto next = gun.GetNextLevelUpgrades();
        // An ASSERT, because the block below reads the expected value, which is empty for the last
        // tier.
        ASSERT_EQ(next.has_value(), c.nextDamage.has_value());
        if (next) {
            EXPECT_EQ(next->Stats.Damage, *c.nextDamage);
        }
    }
    // Bonuses are added to a copy. If they went into the authored tier, each call would add them
    // once more.
    EXPECT_EQ(Gun().Stats[3].Stats.Damage, 40);  // the authored tiers are never touched
}

TEST_F(WeaponDataTest, DisplayedLevelAndFireRate) {
    WeaponData& gun = Gun();
    // The numbers fit one displayed level per six tiers, rounded down: 5 gives 0, 6 gives 1 and 17
    // gives 2. The gun has only five tiers, so the level must come from the tier as set, not from
    // the clamped one, which would give 0 each time.
    for (const auto& [tier, level] : {std::pair{5, 0}, std::pair{6, 1}, std::pair{17, 2}}) {
        gun.SetTier(tier);
        EXPECT_EQ(gun.CurrentLevel(), level) << tier;
    }
    // 600 rounds per minute are 10 per second.
    EXPECT_FLOAT_EQ(WeaponData::GetFireRate(600, 3), 10.0f);
}

// Makes a recording remote config the process-wide current service for as long as this object
// lives. The destructor clears the global pointer before the services member it points to is
// destroyed.
struct RemoteServices {
    RemoteServices() {
        auto store = std::make_unique<engine::device::RecordingRemoteConfig>();
        // Taken before the move hands over ownership. Moving a unique_ptr leaves the object where
        // it is, so the test can keep driving it through this pointer.
        remote = store.get();
        services.remoteConfig = std::move(store);
        engine::device::SetCurrent(&services);
    }
    ~RemoteServices() { engine::device::SetCurrent(nullptr); }
    engine::device::Services services;
    engine::device::RecordingRemoteConfig* remote = nullptr;
};

TEST_F(WeaponDataTest, UpgradePricesTakeTheRemoteMultiplierWhenItArrives) {
    RemoteServices services;
    // The value is set before the fetch completes, so the first price check still sees the plain
    // authored 10. CompleteFetch() is what makes the multiplier count.
    services.remote->Set("F_UPGRADE_COST_MULTIPLIER", 1.25);
    Write("assets/RemoteConfigValues.json", R"({"$type": "RemoteConfigValues"})");
    Get<Dorvane::RemoteConfigValues>("RemoteConfigValues");
    WeaponData& gun = Gun();
    EXPECT_EQ(gun.Stats[1].GetPrice(), 10);  // not arrived yet

    services.remote->CompleteFetch();
    EXPECT_EQ(gun.Stats[1].GetPrice(), 13);  // ceil(12.5)
    // The authored 30 times 1.25 is 37.5. Rounding goes up, and a free tier stays free because 0
    // times the multiplier is 0.
    EXPECT_EQ(gun.Stats[3].GetPrice(), 38);  // ceil(37.5)
    EXPECT_EQ(gun.Stats[0].GetPrice(), 0);
    EXPECT_EQ(gun.Price, 100);  // the shop price never takes it
}

TEST_F(WeaponDataTest, UpgradeIntoARewardTierSwapsTheSlotThenSavesThenAnnounces) {
    WeaponData& gun = Gun();
    // Starts one below the reward tier, so a single Upgrade() enters tier 2 and triggers Scope_B.
    store.SetInt("Gun_Level", 1);
    int announced = -1, savedTier = -1;
    std::string savedEquips;
    // Copies the saved tier and equip list at the moment of the event. Reading them after
    // Upgrade() returned could not show that both were saved before the announcement.
    auto subscription = gun.OnWeaponUpgraded.Subscribe([&](int tier, WeaponData&) {
        announced = tier;
        savedTier = store.GetInt("Gun_Level");
        savedEquips = store.GetString("Gun_AttachmentEquippedStr");
    });
    ASSERT_TRUE(gun.Upgrade());
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(savedTier, 2);
    // Both scopes are of type Scope and share one slot, so the reward takes Scope_A off as it goes
    // on. The damage below therefore has no trace of Scope_A's +5.
    EXPECT_EQ(savedEquips, R"({"Items":["Scope_B"]})");
    EXPECT_TRUE(gun.IsAttachmentUnlocked(&Attachment("Scope_B")));
    EXPECT_EQ(analytics.equips, (std::vector<std::string>{"Gun:Scope_A", "Gun:Scope_B"}));
    EXPECT_EQ(gun.GetCurrentLevelUpgrades().Stats.Damage, 28);  // tier 2 with Scope_B's -2

    // Index 4 is the last of the five tiers. Here an upgrade must return false, save nothing and
    // raise no event, and resetting announced to -1 makes a stray event visible.
    store.SetInt("Gun_Level", 4);
    announced = -1;
    EXPECT_FALSE(gun.Upgrade());
    EXPECT_EQ(store.GetInt("Gun_Level"), 4);
    EXPECT_EQ(announced, -1);
}

TEST_F(WeaponDataTest, TaggingNewAnnouncesFromMemoryBeforeTheListsAreSaved) {
    WeaponData& gun = Gun();
    int countedInHandler = -1;
    std::string savedInHandler;
    // The reverse of the upgrade order: this event comes before the save. The handler counts one
    // new attachment in memory while the store still holds the empty list, and the reload inside
    // it must not replace memory with that older list.
    auto subscription = gun.OnAttachmentNewStateChange.Subscribe([&] {
        gun.AttachmentCompatibilities();  // a badge that reloads must not lose the change
        countedInHandler = gun.GetTotalNumberOfNewAttachment();
        savedInHandler = store.GetString("Gun_AttachmentNewStr");
    });
    EXPECT_TRUE(gun.UnlockAttachment(&Attachment("Scope_B"), true));
    EXPECT_EQ(countedInHandler, 1);
    EXPECT_EQ(savedInHandler, R"({"Items":[]})");
    EXPECT_EQ(store.GetString("Gun_AttachmentNewStr"), R"({"Items":["Scope_B"]})");
    // The list follows the order of the weapon's compatibilities, not the order of unlocking:
    // Scope_B was unlocked last but stands before Grip_A.
    EXPECT_EQ(store.GetString("Gun_AttachmentUnlocksStr"), R"({"Items":["Scope_A","Scope_B","Grip_A"]})");

    gun.UnlockAttachment(&Attachment("Skin_A"), true);  // skins count only by type
    // Still 1 from Scope_B: the new Skin_A is left out of the total and found only when asking for
    // its type.
    EXPECT_EQ(gun.GetTotalNumberOfNewAttachment(), 1);
    EXPECT_EQ(gun.GetTotalNumberOfNewAttachmentByType(AttachmentType::Skin), 1);
}

TEST_F(WeaponDataTest, RewardedWeaponIsBoughtPendingNewAndUnlocked) {
    WeaponData& gun = Gun();
    // One call has to set all three saved flags and record the weapon once; the test calls no
    // other setter.
    gun.UnlockAsReward();
    EXPECT_EQ(store.GetInt("Gun_buyState"), 1);
    EXPECT_EQ(store.GetInt("Gun_NewUnlocked"), 1);
    EXPECT_EQ(store.GetInt("Gun_unlocked"), 1);
    EXPECT_EQ(rewards.rewards, std::vector<std::string>{"Gun"});
}

TEST_F(WeaponDataTest, UnlockScheduleLoadsItsWeapons) {
    (void)engine::TypeOf<UnlockScheduleHolder>();
    // The two arrays pair up by index, so key 3 leads to the first value, "Gun".
    Write("assets/UnlockSchedule.json", R"({"$type": "UnlockScheduleHolder", "m_Schedule": {"keyData": [3], "valueData": ["Gun"]}})");
    auto& holder = Get<UnlockScheduleHolder>("UnlockSchedule");
    ASSERT_NE(holder.m_Schedule.Find(3), nullptr);
    // Compares addresses: the schedule must point to the same loaded weapon that Get() returns,
    // not to a second copy.
    EXPECT_EQ(holder.m_Schedule.Find(3)->Get(), &Gun());
}

}  // namespace
}  // namespace progression_test
