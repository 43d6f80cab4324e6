/*
 * Tests a currency's account on the in-memory store: reading the balance, adding, deducting and
 * the limits at both ends of int. The tests reach the currency through Cash(), which starts the
 * account at the authored 100 because nothing is saved yet. A change then shows up in the balance,
 * the saved key, two events and a reported flow, and the tests check these against each other. The
 * amount's sign is ignored: adding or deducting a negative number uses its magnitude.
 */
#include "ProgressionTestSupport.h"

#include "game/progression/Currency.h"

#include <limits>

namespace progression_test {
namespace {

using Dorvane::Currencies::Currency;
using engine::device::PublisherFlowReason;
using engine::device::PublisherFlowType;

class CurrencyTest : public ProgressionTest {
protected:
    CurrencyTest() { Write("assets/currencies/Cash.json", R"({"$type": "Currency", "Label": "Cash", "StartingAmount": 100})"); }
    Currency& Cash() {
        Currency& cash = Get<Currency>("Cash");
        // Initialize() runs only on the first call, so later Cash() calls in the same test return
        // the account without reading the store again. A test that wants a re-read calls
        // Initialize() itself.
        if (!initialized) cash.Initialize();
        initialized = true;
        return cash;
    }
    bool initialized = false;
};

TEST_F(CurrencyTest, NothingSavedReadsTheStartingAmountAndWritesNothing) {
    EXPECT_EQ(Cash().CurrencyInAccount, 100);
    EXPECT_FALSE(store.HasKey("Cash_save_data"));

    store.SetInt("Cash_save_data", -7);  // a broken save counts as nothing saved
    Cash().Initialize();
    EXPECT_EQ(Cash().CurrencyInAccount, 100);
}

TEST_F(CurrencyTest, ChangesAreSavedBeforeTheirEventsAndReported) {
    Currency& cash = Cash();
    std::vector<std::string> seen;
    // Both handlers read the store while the event is being raised, so the recorded text shows
    // whether the save came first.
    auto onUpdate = cash.Update.Subscribe([&] { seen.push_back("update saved=" + std::to_string(store.GetInt("Cash_save_data"))); });
    auto onChange = cash.CurrencyInAccountUpdated.Subscribe([&](int before, int after) {
        seen.push_back("changed " + std::to_string(before) + "->" + std::to_string(after) +
                       " saved=" + std::to_string(store.GetInt("Cash_save_data")));
    });

    EXPECT_EQ(cash.AddToAccount(-20, Currency::FlowType::LevelCompleted, "Mission"), 20);  // the magnitude counts
    // The false argument silences only Update: the expected list has "changed 120->125" but no
    // "update saved=125". The flow is still reported, which is why three flows are counted below.
    EXPECT_EQ(cash.AddToAccount(5, Currency::FlowType::RewardedAd, "Roulette", false), 5);
    EXPECT_TRUE(cash.DeductFromAccount(25, Currency::FlowType::PurchasedSomething, "Bought_Weapon"));
    EXPECT_EQ(seen, (std::vector<std::string>{"update saved=120", "changed 100->120 saved=120", "changed 120->125 saved=125",
                                              "update saved=100", "changed 125->100 saved=100"}));

    ASSERT_EQ(analytics.flows.size(), 3u);
    const FlowReport& earned = analytics.flows[0];
    EXPECT_EQ(earned.type, PublisherFlowType::Source);
    EXPECT_EQ(earned.currency, "Cash");
    EXPECT_EQ(earned.amount, 20);
    EXPECT_EQ(earned.balance, 120);
    EXPECT_EQ(earned.reason, PublisherFlowReason::Progression);
    EXPECT_EQ(earned.place, "Mission");
    EXPECT_EQ(analytics.flows[1].reason, PublisherFlowReason::RewardedVideoAd);
    EXPECT_EQ(analytics.flows[2].type, PublisherFlowType::Sink);
    EXPECT_EQ(analytics.flows[2].amount, 25);
    EXPECT_EQ(analytics.flows[2].reason, PublisherFlowReason::Other);
}

TEST_F(CurrencyTest, ADeductLargerThanTheBalanceIsRefusedAndChangesNothing) {
    Currency& cash = Cash();
    // Done before the handlers subscribe, so it cannot add to the event count. Setting an amount
    // is not reported as a flow either, or the empty-flows check below would fail.
    cash.SetCurrencyAmount(30, false);
    int events = 0;
    auto onChange = cash.CurrencyInAccountUpdated.Subscribe([&](int, int) { ++events; });
    auto onUpdate = cash.Update.Subscribe([&] { ++events; });
    engine::LogCapture log;

    EXPECT_FALSE(cash.CanAfford(50));
    EXPECT_FALSE(cash.DeductFromAccount(50, Currency::FlowType::PurchasedSomething, "Bought_Weapon"));
    EXPECT_EQ(cash.CurrencyInAccount, 30);
    EXPECT_EQ(store.GetInt("Cash_save_data"), 30);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(analytics.flows.empty());
    EXPECT_TRUE(log.Contains("refused", engine::LogLevel::Warning));

    EXPECT_TRUE(cash.DeductFromAccount(30, Currency::FlowType::PurchasedSomething, "Bought_Weapon"));  // exactly all
    EXPECT_EQ(cash.CurrencyInAccount, 0);
    EXPECT_TRUE(cash.IsEmpty());
}

TEST_F(CurrencyTest, AddsSaturateAtTheLargestBalanceInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Currency& cash = Cash();
    cash.SetCurrencyAmount(kMax - 5, false);
    // The return value is what was really credited: with room for 5, adding 100 gives 5.
    EXPECT_EQ(cash.AddToAccount(100, Currency::FlowType::Other, "Debug"), 5);
    EXPECT_EQ(cash.CurrencyInAccount, kMax);
    // The magnitude of the smallest int, 2147483648, does not fit in an int, so it cannot be found
    // by plain negation. The balance is already full, so nothing is credited.
    EXPECT_EQ(cash.AddToAccount(std::numeric_limits<int>::min(), Currency::FlowType::Other, "Debug"), 0);
    EXPECT_EQ(store.GetInt("Cash_save_data"), kMax);
    // Here the same magnitude has to be held to the largest int, 2147483647. It then equals the
    // balance, so the deduct is accepted and leaves exactly 0.
    EXPECT_TRUE(cash.DeductFromAccount(std::numeric_limits<int>::min(), Currency::FlowType::Other, "Debug"));
    EXPECT_EQ(cash.CurrencyInAccount, 0);
}

}  // namespace
}  // namespace progression_test
