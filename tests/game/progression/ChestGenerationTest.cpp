// Chest generation: a table of seeded chests over a small catalogue (the first-entry gate, the strict
// minimum level, half-even rounding, the card cap before the multiplier, skin and weapon choice, a chance
// of 0), and the chest schedule's spans.
#include "ProgressionTestSupport.h"

#include "engine/base/Random.h"
#include "game/progression/ChestDataGenerator.h"
#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/SimpleRewardManager.h"

#include <functional>

namespace progression_test {
namespace {

using Dorvane::Characters::PlayerData;
using Dorvane::Characters::PlayerManager;
using Dorvane::Characters::PlayerSkin;
using Dorvane::Currencies::Currency;
using Dorvane::Data::WeaponData;
using namespace Dorvane::Reward;

// One key: the same share at every point, exactly.
engine::AnimationCurve FlatCurve(float share) { return engine::AnimationCurve({{0.0f, share, 0.0f, 0.0f}}); }

// Supplies a small catalogue for chest tests. The helpers below build one entry or one chest line
// at a time, and Generate turns them into a chest. Loose_A and Loose_B are skins that no character
// lists, while Hero_Gold and Hero_Basic belong to the hero.
class ChestGeneration : public ProgressionTest {
protected:
    ChestGeneration() {
        Write("assets/currencies/Cash.json", R"({"$type": "Currency", "Label": "Cash", "Icon": "cash"})");
        Write("assets/skins/Loose_A.json", R"({"$type": "PlayerSkin", "UniqId": "loose_a"})");
        Write("assets/skins/Loose_B.json", R"({"$type": "PlayerSkin", "UniqId": "loose_b"})");
        Write("assets/PlayerManager.json", R"({"$type": "PlayerManager", "m_DefaultCharacter": "Hero", "CharacterDatas": ["Hero"]})");
    }

    // Fills only the Currency part of the entry, which is what makes it a currency entry. The flat
    // curve takes chance out of the amount: a max of 5 and a share of 0.5 give 2.5 before
    // rounding, whichever point is drawn. Star entries use the same data and differ only in type.
    RewardDataEntry Money(int minLevel, int max, float share, RewardType type = RewardType::Money) {
        RewardCurrencyData data;
        data.m_MinLevelNo = minLevel;
        data.m_RewardType = type;
        data.m_Currency = &Get<Currency>("Cash");
        data.m_MaxCurrencyReward = max;
        data.m_RewardCurve = FlatCurve(share);
        RewardDataEntry entry;
        entry.Currency = data;
        return entry;
    }
    // The cards are the hero's, so the amount also depends on how many the hero still needs, and a
    // test has to set the saved stack to get a fixed result.
    RewardDataEntry Cards(int minLevel, int max, float share) {
        RewardCardData data;
        data.m_MinLevelNo = minLevel;
        data.m_RewardType = RewardType::Card;
        data.m_PlayerData = &Get<PlayerData>("Hero");
        data.m_MaxCardReward = max;
        data.m_RewardCurve = FlatCurve(share);
        RewardDataEntry entry;
        entry.Card = data;
        return entry;
    }
    // Has no amount or curve: the outcome rests on whether the skin is still locked and whether a
    // character lists it.
    RewardDataEntry Skin(int minLevel, const std::string& skin) {
        RewardSkinData data;
        data.m_MinLevelNo = minLevel;
        data.m_RewardType = RewardType::Skin;
        data.m_PlayerSkin = &Get<PlayerSkin>(skin);
        RewardDataEntry entry;
        entry.Skin = data;
        return entry;
    }
    RewardDataEntry Weapon(int minLevel) {
        RewardWeaponData data;
        data.m_MinLevelNo = minLevel;
        data.m_RewardType = RewardType::Weapon;
        data.m_WeaponData = &Get<WeaponData>("Gun");
        RewardDataEntry entry;
        entry.Weapon = data;
        return entry;
    }
    // By default a line passes its chance and leaves the amount unscaled, so a case spells out
    // only what it is about.
    static ChestItemConfigurationData Line(RewardType type, float probability = 1.0f, float multiplier = 1.0f) {
        return {type, probability, false, multiplier};
    }

    // Builds a catalogue and a configuration for one call and returns each item's title and extra
    // info joined as text. Both are gone on return, but the items stay in the generator, where a
    // test can look at them until the next call.
    std::vector<std::string> Generate(std::vector<RewardDataEntry> entries, std::vector<ChestItemConfigurationData> lines, int levelIndex) {
        SimpleRewardManager catalogue;
        catalogue.RewardDatas = std::move(entries);
        catalogue.m_RewardSchedule = {5};
        ChestConfiguration config;
        config.m_ItemConfigurations = std::move(lines);
        std::vector<std::string> titles;
        for (const auto& item : generator.GenerateData(config, levelIndex, &catalogue)) titles.push_back(item->RewardTitle() + item->OtherInfo());
        return titles;
    }

    ChestDataGenerator generator;
};

// Each case fixes the whole chest as a list of titles, so an extra item fails as surely as a
// missing one. The cases share one store and run in order: what a setUp saves is still there for
// later cases, which is why the locked weapon case writes Gun_unlocked back to 0.
TEST_F(ChestGeneration, SeededChestsFromATable) {
    Get<PlayerManager>("PlayerManager");
    Get<Currency>("HeroCards").Initialize();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // A function rather than a finished list, so the entries are built after setUp has run,
        // and anew for every seed.
        std::function<std::vector<RewardDataEntry>()> entries;
        std::vector<ChestItemConfigurationData> lines;
        int levelIndex;
        std::vector<std::string> expected;
    };
    // The expected amounts follow from rounding first and multiplying after. 5 × 0.5 is 2.5, which
    // goes to the even 2, and 2 × 1.5 is 3; multiplying first would give 3.75 and so 4. 0.7f × 5
    // is exactly 3.5 in float arithmetic but slightly less in double, where it would round to 3.
    // With 8 of 10 cards held, a draw of 5 is capped at 2 and then doubled to 4; capping last
    // would leave 2.
    const std::vector<Case> cases{
        {"only the first money entry gates the line", {}, [&] { return std::vector{Money(10, 5, 0.5f), Money(0, 5, 0.5f)}; },
         {Line(RewardType::Money)}, 5, {}},
        {"the minimum level must lie strictly below the level", {}, [&] { return std::vector{Money(5, 5, 0.5f)}; },
         {Line(RewardType::Money)}, 5, {}},
        {"2.5 rounds to 2, then x1.5 gives 3", {}, [&] { return std::vector{Money(4, 5, 0.5f)}; },
         {Line(RewardType::Money), Line(RewardType::Money, 1.0f, 1.5f)}, 5, {"+2", "+3"}},
        {"3.5 rounds to 4", {}, [&] { return std::vector{Money(0, 5, 0.7f)}; }, {Line(RewardType::Money)}, 5, {"+4"}},
        {"a star line reads the first star entry", {}, [&] { return std::vector{Money(0, 100, 0.25f, RewardType::Star)}; },
         {Line(RewardType::Money), Line(RewardType::Star)}, 1, {"+25"}},
        {"a zero amount adds nothing", {}, [&] { return std::vector{Money(0, 5, 0.0f)}; }, {Line(RewardType::Money)}, 5, {}},
        {"level index 0 gives an empty chest", {}, [&] { return std::vector{Money(0, 5, 1.0f), Weapon(0)}; },
         {Line(RewardType::Money), Line(RewardType::Weapon)}, 0, {}},
        {"cards are capped at the 2 still needed before x2", [&] { store.SetInt("HeroCards_save_data", 8); Get<Currency>("HeroCards").Initialize(); },
         [&] { return std::vector{Cards(0, 5, 1.0f)}; }, {Line(RewardType::Card, 1.0f, 2.0f)}, 3, {"+4 Cards(  )"}},
        {"a skin nobody lists: the first locked candidate", {}, [&] { return std::vector{Skin(0, "Loose_A"), Skin(0, "Loose_B")}; },
         {Line(RewardType::Skin)}, 3, {"New Skin"}},
        {"a weapon line with every weapon unlocked adds nothing", [&] { store.SetInt("Gun_unlocked", 1); },
         [&] { return std::vector{Weapon(0)}; }, {Line(RewardType::Weapon)}, 3, {}},
        {"a locked weapon is given", [&] { store.SetInt("Gun_unlocked", 0); }, [&] { return std::vector{Weapon(0)}; },
         {Line(RewardType::Weapon)}, 3, {"Gun"}},
        {"a chance of 0 never passes", {}, [&] { return std::vector{Money(0, 5, 1.0f)}; }, {Line(RewardType::Money, 0.0f)}, 3, {}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {  // every draw of the chance and the curve point
            // Cases without preparation hold an empty std::function, and calling one throws.
            if (c.setUp) c.setUp();
            // Seeding right before the call makes a chest depend on its own seed, not on how many
            // draws earlier chests used.
            engine::random::Seed(seed);
            // Stops at the first mismatch, as a wrong rule would otherwise repeat the same failure
            // for up to 200 seeds.
            ASSERT_EQ(Generate(c.entries(), c.lines, c.levelIndex), c.expected) << c.name << ", seed " << seed;
        }
    }
    EXPECT_EQ(store.HasKey("Cash_save_data"), false) << "generating grants nothing";
}

// With one line, a chest holds one item or none, so adding up the sizes counts the chests that got
// money. About 1980 of 2000 are expected with a spread of roughly 4.5, which leaves the lower
// bound of 1940 far from chance. The seeds are fixed, so the count is the same on every run.
TEST_F(ChestGeneration, ALineOfPointNinetyNineMissesSometimes) {
    int chestsWithMoney = 0;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        engine::random::Seed(seed);
        chestsWithMoney += static_cast<int>(Generate({Money(0, 5, 1.0f)}, {Line(RewardType::Money, 0.99f)}, 3).size());
    }
    EXPECT_LT(chestsWithMoney, 2000);
    EXPECT_GT(chestsWithMoney, 1940);
}

TEST_F(ChestGeneration, ASkinThatACharacterListsIsPreferredOverTheFirstCandidate) {
    Get<PlayerManager>("PlayerManager");
    // Hero_Gold stands second on purpose: picking the first locked candidate would give Loose_A.
    // The title is "New Skin" for either, so the item itself has to be checked.
    EXPECT_EQ(Generate({Skin(0, "Loose_A"), Skin(0, "Hero_Gold")}, {Line(RewardType::Skin)}, 3), std::vector<std::string>{"New Skin"});
    // Points into the generator's items, so it is used before the next Generate call replaces
    // them.
    auto* skin = dynamic_cast<PlayerSkinReward*>(generator.Items().at(0).get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Skin.Get(), &Get<PlayerSkin>("Hero_Gold"));
    EXPECT_TRUE(Generate({Skin(0, "Hero_Basic")}, {Line(RewardType::Skin)}, 3).empty()) << "an unlocked skin is no candidate";
}

TEST_F(ChestGeneration, ScheduleSpans) {
    SimpleRewardManager schedule;
    schedule.m_RewardSchedule = {0, 5, 12};
    struct Span {
        int level, start, unlock;
        bool found;
    };
    // A span leaves out its start and includes its end: 5 still belongs to 0–5, and 6 opens 5–12.
    // Level 0 counts as found with both ends at 0, and 13 lies past the last entry.
    for (const Span& s : {Span{3, 0, 5, true}, Span{5, 0, 5, true}, Span{6, 5, 12, true}, Span{12, 5, 12, true},
                          Span{13, -1, -1, false}, Span{0, 0, 0, true}}) {
        // 99 is in none of the expected results, so a match shows that both outputs were written,
        // even when no span is found and they become -1.
        int start = 99, unlock = 99;
        EXPECT_EQ(schedule.TryGetRewardScheduleRange(s.level, start, unlock), s.found) << "level " << s.level;
        EXPECT_EQ(start, s.start) << "level " << s.level;
        EXPECT_EQ(unlock, s.unlock) << "level " << s.level;
    }
}

TEST_F(ChestGeneration, ACatalogueLoadsFromContentAndBadEntriesAreNamed) {
    // The minimum level and type are spelled without the m_ prefix in content, unlike the other
    // fields. Currency and weapon are given by asset name and resolved on loading.
    Write("assets/Rewards.json", R"({"$type": "SimpleRewardManager", "m_RewardSchedule": [0, 5],
        "RewardDatas": [{"Currency": {"MinLevelNo": 2, "RewardType": "Money", "m_Currency": "Cash", "m_MaxCurrencyReward": 50,
                                      "m_RewardCurve": [[0, 0], [1, 1]]}},
                        {"Weapon": {"MinLevelNo": 1, "RewardType": "Weapon", "m_WeaponData": "Gun"}}]})");
    SimpleRewardManager& catalogue = Get<SimpleRewardManager>("Rewards");
    ASSERT_EQ(catalogue.Datas().size(), 2u);
    EXPECT_EQ(catalogue.Datas()[0]->MinLevelNo(), 2);
    EXPECT_EQ(catalogue.Datas()[1]->RewardType(), RewardType::Weapon);
    EXPECT_EQ(catalogue.RewardDatas[0].Currency->m_Currency.Get(), &Get<Currency>("Cash"));

    SimpleRewardManager broken;
    // Three faults, reported schedule first and then entry by entry: 3 comes after the larger 5,
    // entry 0 has no kind set, and entry 1 has a negative maximum. The field path carries the
    // index, so a bad entry can be found in a long list.
    broken.m_RewardSchedule = {5, 3};
    broken.RewardDatas.resize(1);  // an entry of no kind
    broken.RewardDatas.push_back(Money(0, -50, 1.0f));
    std::vector<engine::ContentError> problems;
    broken.CheckContent(problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].Field(), "m_RewardSchedule[1]");
    EXPECT_EQ(problems[1].Field(), "RewardDatas[0]");
    EXPECT_EQ(problems[2].Field(), "RewardDatas[1].Currency.m_MaxCurrencyReward");
}

}  // namespace
}  // namespace progression_test

namespace progression_test {
namespace {

// Switches to the game's own content before anything is loaded, so the test below fails when that
// content is changed in a way it does not expect.
class ShippedChest : public ProgressionTest {
protected:
    ShippedChest() { UseGameContent(); }
};

TEST_F(ShippedChest, TheGamesCatalogueAndChestLoadCleanAndFillAChest) {
    auto& catalogue = Get<Dorvane::Reward::SimpleRewardManager>("SimpleRewardManager");
    auto& chest = Get<Dorvane::Reward::ChestConfiguration>("Chest_Default");
    std::vector<engine::ContentError> problems;
    // Both checks append to the same list, so it stays empty only if neither finds a problem.
    catalogue.CheckContent(problems);
    chest.CheckContent(problems);
    EXPECT_TRUE(problems.empty());
    Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    Dorvane::Reward::ChestDataGenerator generator;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::random::Seed(seed);
        // Level 6 is used with 20 seeds because the shipped lines may depend on chance; what must
        // hold for each seed is that a currency item comes first.
        const auto& items = generator.GenerateData(chest, 6, &catalogue);
        ASSERT_FALSE(items.empty()) << "cash is always in the chest, seed " << seed;
        EXPECT_EQ(items.front()->RewardType(), "Currency Reward");
    }
    int start = 0, unlock = 0;
    // Level 4 falls between the schedule entries 3 and 6, so these numbers have to follow when the
    // shipped schedule is edited.
    EXPECT_TRUE(catalogue.TryGetRewardScheduleRange(4, start, unlock));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(unlock, 6);
}

}  // namespace
}  // namespace progression_test
