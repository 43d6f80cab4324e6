// The contract every store keeps, run against the memory store and the SQLite store alike.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// `make` is a plain function pointer, so the lambdas given for it below cannot capture anything;
// what they need comes in through `dir`.
struct StoreMaker {
    const char* name;
    std::unique_ptr<PreferenceStore> (*make)(const std::filesystem::path& dir);
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override { store = GetParam().make(dir.Path()); }
    // Declared before `store`, so it is destroyed after it: the store can still write its file
    // while it closes.
    testing_support::TempDirectory dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    // Without a default from the caller, an int reads as 0 and a string as empty.
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST_P(PreferenceStoreContract, ValuesAreTypedLikeThePhoneStore) {
    store->SetInt("count", 3);
    store->SetFloat("speed", 0.75f);
    store->SetString("list", R"({"Items":["a"]})");

    EXPECT_EQ(store->GetInt("count", -1), 3);
    EXPECT_FLOAT_EQ(store->GetFloat("speed", -1.0f), 0.75f);
    EXPECT_EQ(store->GetString("list"), R"({"Items":["a"]})");
    // Read as another type: the default, never a conversion.
    EXPECT_FLOAT_EQ(store->GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("count", "d"), "d");
    EXPECT_EQ(store->GetInt("speed", -1), -1);
    EXPECT_EQ(store->GetInt("list", -1), -1);
    // The reads as a wrong type above must not have removed or changed the entry.
    EXPECT_TRUE(store->HasKey("count"));

    // Setting another type replaces the value and its type.
    store->SetString("count", "three");
    EXPECT_EQ(store->GetInt("count", -1), -1);
    EXPECT_EQ(store->GetString("count"), "three");
}

TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that was never set must do nothing, and "b" below must stay.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // A set after DeleteAll has to survive the save, while "b" must not come back with it.
    store->SetInt("c", 3);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_FALSE(store->HasKey("b"));
}

TEST_P(PreferenceStoreContract, ExtremeValuesRoundTrip) {
    store->SetInt("max", 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would give a wider type.
    store->SetInt("min", -2147483647 - 1);
    // Below the smallest normal float, about 1.18e-38, so a store that rounds such values to zero
    // fails here.
    store->SetFloat("tiny", 1.0e-38f);
    store->SetString("empty", "");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("max"), 2147483647);
    EXPECT_EQ(store->GetInt("min"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(store->GetFloat("tiny"), 1.0e-38f);
    // An empty string is a stored value, not a missing one: the key exists and the default "x" is
    // not used.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");
}

// Each test above runs once per maker. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(
        StoreMaker{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                       // The memory store has no file, so it ignores the directory.
                       return std::make_unique<MemoryPreferenceStore>();
                   }},
        StoreMaker{"Sqlite", [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
                       return SqlitePreferenceStore::OpenInDirectory(dir);
                   }}),
    [](const ::testing::TestParamInfo<StoreMaker>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
