/*
 * Checks where PlayerPrefs sends its calls: to the store that was set, or to memory when there is
 * none or the store has been destroyed. This state is static and outlives a test, so the fixture
 * resets it around each one.
 */
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Reset on both sides: before, so nothing left by earlier code counts, and after, so no later
    // test sees this one's state.
    void SetUp() override { ResetAllStatics(); }
    void TearDown() override { ResetAllStatics(); }
};

TEST_F(PlayerPrefsTest, WithoutAStoreUsesMemoryAndWarnsOnce) {
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::HasStore());
    PlayerPrefs::SetInt("Tutorialcompleted", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorialcompleted"), 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    std::size_t warnings = 0;
    for (const LogLine& line : capture.Lines())
        if (line.level == LogLevel::Warning) ++warnings;
    // Four calls ran without a store, yet only one warning may appear.
    EXPECT_EQ(warnings, 1u);

    ResetAllStatics();
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorialcompleted")) << "a reset must not leak values into the next test";
}

TEST_F(PlayerPrefsTest, RoutesEveryCallToTheStoreSet) {
    MemoryPreferenceStore store;
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("i", 2);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "t");
    PlayerPrefs::Save();
    EXPECT_EQ(store.GetInt("i"), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("f"), 1.5f);
    EXPECT_EQ(store.GetString("s"), "t");
    // A count of 1 also shows that the three sets did not save by themselves.
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(store.HasKey("i"));
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(PlayerPrefsTest, ADestroyedStoreDetachesItself) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    PlayerPrefs::SetInt("a", 1);
    store.reset();
    EXPECT_FALSE(PlayerPrefs::HasStore());
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);  // the memory store answers, nothing dangles
}

}  // namespace
}  // namespace engine
