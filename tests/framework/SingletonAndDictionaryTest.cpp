/*
 * Tests three pieces of static or stored state: the singleton pointer of an asset type, a
 * dictionary saved as two parallel lists, and a task list that is null until something registers.
 * The singleton and task tests share statics across the process, so they call ResetAllStatics to
 * keep one test's leftovers out of the next. The dictionary tests mostly go through Load or
 * FieldCodec, because the rules for repeated keys, unequal lists and bad input belong to reading.
 * References need one more step: after Read, the context's fix-ups must run before a value can be
 * looked at.
 */
#include "framework/ResetTasksList.h"
#include "framework/ScriptableSingletonBase.h"
#include "framework/SerializableDictionary.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/reflect/LoadContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using KorvaKit::Utilities::ScriptableSingletonBase;
using KorvaKit::Utilities::SerializableDictionary;

class RewardManager : public ScriptableSingletonBase<RewardManager> {
    DORVANE_OBJECT(RewardManager, ScriptableSingletonBase<RewardManager>)
public:
    // The tests call this by hand, since no world holds the asset; passing this is what makes the
    // object the Instance.
    void OnEnable() override { InitializeSingletonRuntime(this); }
};

class SingletonTest : public ::testing::Test {
protected:
    // Runs after the test body's own assets are destroyed, and clears the statics so the next test
    // starts with a null Instance.
    ~SingletonTest() override { engine::ResetAllStatics(); }
};

TEST_F(SingletonTest, TheAssetEnabledLastIsTheInstance) {
    EXPECT_EQ(RewardManager::Instance, nullptr);
    engine::LogCapture log;
    auto first = std::make_unique<RewardManager>();
    auto second = std::make_unique<RewardManager>();
    first->OnEnable();
    EXPECT_EQ(RewardManager::Instance, first.get());
    second->OnEnable();
    EXPECT_EQ(RewardManager::Instance, second.get());
    int lines = 0;
    // Both enables must log, including the second one that replaces a living instance, so the
    // count is 2 and not 1.
    for (const auto& line : log.Lines())
        if (line.text == "Singleton Initialized : RewardManager at Runtime") ++lines;
    EXPECT_EQ(lines, 2);

    first.reset();  // not the instance: nothing changes
    EXPECT_EQ(RewardManager::Instance, second.get());
    // Destroying the current instance has to null the pointer, which would otherwise dangle.
    second.reset();
    EXPECT_EQ(RewardManager::Instance, nullptr);
}

TEST_F(SingletonTest, StaticResetAndDisableClearTheInstance) {
    RewardManager asset;
    asset.OnEnable();
    engine::ResetAllStatics();
    EXPECT_EQ(RewardManager::Instance, nullptr);
    // Enabled again because the reset emptied Instance; without this the last check would pass
    // even if OnDisable did nothing.
    asset.OnEnable();
    asset.OnDisable();
    EXPECT_EQ(RewardManager::Instance, nullptr);
}

using Table = SerializableDictionary<std::string, int>;

// Reads one stored form with a context whose path spells UnlockSchedule.m_Schedule, the text that
// the expected messages are matched against. There is no resolver and no fix-up run, which is
// enough for strings and ints. A ContentError passes straight through to the caller.
Table Load(const engine::Json& stored) {
    Table table;
    engine::LoadContext ctx("assets/UnlockSchedule.json", nullptr);
    ctx.PushPath("UnlockSchedule");
    ctx.PushField("m_Schedule");
    engine::FieldCodec<Table>::Read(stored, table, ctx);
    return table;
}

TEST(SerializableDictionaryTest, ARepeatedKeyKeepsItsLastValueAndIsStoredOnce) {
    engine::LogCapture log;
    // The pairs are applied in order: a=1, b=2, then a=3 replaces the first value. The key a keeps
    // its first position, so writing gives a, b with 3, 2.
    Table table = Load(engine::Json::parse(R"({"keyData":["a","b","a"],"valueData":[1,2,3]})"));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.At("a"), 3);
    EXPECT_EQ(table.At("b"), 2);
    EXPECT_TRUE(log.Contains("assets/UnlockSchedule.json: UnlockSchedule.m_Schedule: 1 repeated key", engine::LogLevel::Warning));
    EXPECT_EQ(engine::FieldCodec<Table>::Write(table).dump(), R"({"keyData":["a","b"],"valueData":[3,2]})");
}

TEST(SerializableDictionaryTest, TheLongerListsExcessIsDroppedWithAWarning) {
    engine::LogCapture log;
    // Pairs are formed up to the shorter list, here one, so b is dropped and not given a default
    // value.
    Table table = Load(engine::Json::parse(R"({"keyData":["a","b"],"valueData":[1]})"));
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.At("a"), 1);
    EXPECT_FALSE(table.ContainsKey("b"));
    EXPECT_TRUE(log.Contains("m_Schedule: keyData has 2 entries and valueData 1", engine::LogLevel::Warning));
}

TEST(SerializableDictionaryTest, BadStoredFormsNameTheFileAndField) {
    try {
        Load(engine::Json::parse(R"({"keyData":["a"],"valueData":["x"]})"));
        // Reached only if Load returns normally, so a missing exception fails the test.
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "assets/UnlockSchedule.json");
        EXPECT_NE(e.Field().find("m_Schedule.valueData"), std::string::npos) << e.Field();
    }
    // A wrong shape is an error and not an empty table: first an array in place of the object,
    // then an object with neither of the two lists.
    EXPECT_THROW(Load(engine::Json::array()), engine::ContentError);
    EXPECT_THROW(Load(engine::Json::parse(R"({"keys":[]})")), engine::ContentError);
}

class Prize : public engine::Object {
    DORVANE_OBJECT(Prize, engine::Object)
};

// Finds the one prize "t" as a data asset would be found.
class PrizeShelf final : public engine::ReferenceResolver {
public:
    // Finding nothing here means that "t" can be resolved only through FindAsset.
    engine::Object* FindLocal(const std::string&) override { return nullptr; }
    engine::Object* FindAsset(const std::string& id) override { return id == "t" ? &prize : nullptr; }
    Prize prize;
};

// References are set by the load's fix-ups, after the codec returned: the pairs must see them.
TEST(SerializableDictionaryTest, ReferenceValuesAreSetOnceTheLoadResolvesThem) {
    using Schedule = SerializableDictionary<int, engine::Ref<Prize>>;
    // Declared before the schedule, so it is destroyed after it and the prize outlives the
    // reference that points at it.
    PrizeShelf shelf;
    Schedule schedule;
    engine::LoadContext ctx("assets/UnlockSchedule.json", &shelf);
    engine::FieldCodec<Schedule>::Read(engine::Json::parse(R"({"keyData":[1, 4],"valueData":["t", null]})"), schedule, ctx);
    ctx.RunFixups();
    ASSERT_NE(schedule.Find(1), nullptr);
    EXPECT_EQ(schedule.Find(1)->Get(), &shelf.prize);
    // A stored null keeps its key, with a reference that is not set; the pair is not dropped.
    ASSERT_NE(schedule.Find(4), nullptr);
    EXPECT_FALSE(schedule.Find(4)->IsSet());
}

TEST(SerializableDictionaryTest, KeepsInsertionOrderThroughEditsAndTheStoredLists) {
    Table table;
    table.Set("z", 1);
    table.Set("a", 2);
    table["m"] = 3;
    // Add refuses a key that is present and returns false, while Set just below replaces z's 1
    // with 4 and leaves z in first place.
    EXPECT_FALSE(table.Add("a", 9));
    table.Set("z", 4);
    table.Remove("a");
    table.OnBeforeSerialize();
    EXPECT_EQ(table.keyData, (std::vector<std::string>{"z", "m"}));
    EXPECT_EQ(table.valueData, (std::vector<int>{4, 3}));
    // At throws for a missing key, unlike operator[] above, which inserted m.
    EXPECT_THROW(table.At("a"), std::out_of_range);
}

TEST(ResetTasksListTest, CreatedOnFirstRegistration) {
    using namespace KorvaKit::ResetAndCleanupUtilities;
    // This test has no fixture to clean up for it, so it clears whatever an earlier test
    // registered before expecting null.
    engine::ResetAllStatics();
    EXPECT_EQ(ResetTasksList::ResetTasks(), nullptr);
    int ran = 0;
    // The task captures ran by reference, so the list must be dropped before ran goes out of
    // scope; the reset at the end does that.
    ResetTasksList::Register(ResetTask([&ran] { ++ran; }, "Clear saves"));
    ASSERT_NE(ResetTasksList::ResetTasks(), nullptr);
    ResetTask& task = ResetTasksList::ResetTasks()->front();
    EXPECT_EQ(task.Name, "Clear saves");
    EXPECT_TRUE(task.Enabled);
    task.Task();
    EXPECT_EQ(ran, 1);
    engine::ResetAllStatics();
    EXPECT_EQ(ResetTasksList::ResetTasks(), nullptr);
}

}  // namespace
