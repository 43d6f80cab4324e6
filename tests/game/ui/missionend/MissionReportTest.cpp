// The mission report's payouts (one table), the remote multiplier taken as untrusted, the timing rules of
// rows that pay nothing, and secondary rows that pay in their own currency.
#include "MissionEndFixture.h"

#include "game/flow/LevelData.h"
#include "game/ui/missionend/MissionPayout.h"

#include <cmath>
#include <limits>

namespace missionend_test {
namespace {

using Dorvane::Objectives::ObjectiveType;
using Dorvane::UI::ObjectiveReportUI;
namespace Payout = Dorvane::UI::MissionPayout;

// These tests set the mission's results directly (enemies, hostages, headshots, accuracy, the
// level's reward and the remote multiplier), then have report rows recompute and compare their
// amounts. Row finds a row by its object's name, and UpdateValues must run before FinalValue or
// TotalCurrency is read. Timing is checked by building the report's sequence and comparing
// durations without playing it. The last test plays a whole win and follows the payout into the
// counters, the wallets and the saved preferences.
class Report : public MissionEnd {
protected:
    // The report's sequence as the screen builds it, with the screen up.
    float ReportLength() {
        complete->m_Canvas->GetObject().SetActive(true);
        return report->Show().Duration();
    }
    // The search includes inactive rows, since a row without progress hides itself. A missing name
    // throws, so a renamed row stops the test with a clear message instead of a null reference.
    ObjectiveReportUI& Row(const std::string& name) {
        for (ObjectiveReportUI* row : screens->GetComponentsInChildren<ObjectiveReportUI>(true))
            if (row->GetObject().Name() == name) return *row;
        throw std::runtime_error("no report row " + name);
    }
};

TEST_F(Report, PayoutsAsOneTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Stars follow the share of headshots: 1 of 4 (0.25) gives one, 3 of 10 gives two and 8 of 10
    // gives three. The multiplier is then applied and the result cut toward zero: 3 x 1.5 = 4.5
    // pays 4, and 101 x 1.5 = 151.5 pays 151.
    struct Case {
        const char* what;
        int headshots, enemies;
        float e;
        int stars;
        int rewardAmount, reward;
    } cases[] = {
        {"0 of 4 headshots", 0, 4, 1.0f, 1, 100, 100},
        {"1 of 4", 1, 4, 1.0f, 1, 100, 100},
        {"3 of 10, just above 0.3 as a float", 3, 10, 1.0f, 2, 100, 100},
        {"4 of 10", 4, 10, 1.0f, 2, 100, 100},
        {"8 of 10, just above 0.8 as a float", 8, 10, 1.0f, 3, 100, 100},
        {"9 of 10", 9, 10, 1.0f, 3, 100, 100},
        {"E 1.5: 101 pays 151", 0, 4, 1.5f, 1, 101, 151},
        {"E 1.5 on three stars", 9, 10, 1.5f, 4, 101, 151},
        {"headshots without enemies", 2, 0, 1.0f, 3, 100, 100},
        {"a remote NaN counts as 1", 9, 10, nan, 3, 101, 101},
        {"a negative remote value pays nothing", 9, 10, -2.0f, 0, 101, 0},
        {"a huge remote value is held at 10", 9, 10, 1e30f, 30, 101, 1010},
        {"so is infinity", 9, 10, inf, 30, 101, 1010},
    };
    Play(1);
    // Each case sets all four inputs again, so nothing carries over from the case before and one
    // Play serves the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remote->EOLMultiplier = c.e;
        npcs->TotalEnemyCount = c.enemies;
        objectives->HeadshotObjective()->CurrentProgress = c.headshots;
        const_cast<Dorvane::LevelData*>(level->GetLevelData())->RewardAmount = c.rewardAmount;
        ObjectiveReportUI& stars = Row("Headshots");
        stars.UpdateValues();
        EXPECT_EQ(stars.FinalValue(), c.headshots);
        EXPECT_EQ(stars.TotalCurrency(), c.stars);
        ObjectiveReportUI& reward = Row("Mission Reward");
        reward.UpdateValues();
        EXPECT_EQ(reward.TotalCurrency(), c.reward);
    }
}

TEST_F(Report, ConversionsSaturateInsteadOfWrapping) {
    // Converting an out-of-range or NaN floating value to int is undefined in C++, so the limits
    // must be applied before the cast.
    EXPECT_EQ(Payout::Truncate(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Payout::Truncate(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(Payout::Truncate(std::nan("")), 0);
    EXPECT_EQ(Payout::Truncate(-2.7), -2) << "toward zero";
    // 10 x 1,000,000,000 is ten billion, well past the int maximum of 2,147,483,647, so the result
    // stays at that maximum.
    EXPECT_EQ(Payout::Scaled(10.0f, 1'000'000'000LL), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(Payout::UsableMultiplier(-0.5f), 0.0f);
}

TEST_F(Report, RowsAsTheMissionLeftThem) {
    Play(2);
    npcs->TotalEnemyCount = 6;
    npcs->TotalHostageCount = 0;
    objectives->AccuracyObjective()->Accuracy = 0;
    ObjectiveReportUI& kills = Row("Kills");
    kills.UpdateValues();
    EXPECT_EQ(kills.FinalValue(), 6);
    // Six enemies at 10 each. The count comes from the mission's total, with no kill played out.
    EXPECT_EQ(kills.TotalCurrency(), 60);
    ObjectiveReportUI& hostages = Row("Hostages");
    hostages.UpdateValues();
    EXPECT_FALSE(hostages.GetObject().ActiveSelf()) << "no hostages: the row goes";
    EXPECT_EQ(hostages.TotalCurrency(), 0);
    ObjectiveReportUI& accuracy = Row("Accuracy");
    accuracy.UpdateValues();
    EXPECT_FALSE(accuracy.GetObject().ActiveSelf()) << "hidden without progress";
    EXPECT_EQ(ObjectiveReportUI::TypeName(ObjectiveType::SaveHostage), "SaveHostage");
    EXPECT_EQ(Dorvane::UI::MissionReportUI::Title(7), "Mission 07 Completed");
    EXPECT_EQ(Dorvane::UI::MissionReportUI::Title(12), "Mission 12 Completed");
}

TEST_F(Report, RowsThatPayNothingAddNoTime) {
    Play(2);
    npcs->TotalEnemyCount = 0;
    // The length is copied out as a plain number because the next Play destroys this scene along
    // with its report and rows.
    const float quiet = ReportLength();
    Play(2);
    npcs->TotalEnemyCount = 0;
    // With this set, one enemy is worth 10, so the Kills row goes from paying nothing to paying.
    Row("Kills").m_CoinPerPointMultiplier = 10;
    npcs->TotalEnemyCount = 1;
    const float paying = ReportLength();
    EXPECT_NEAR(paying - quiet, report->m_PrimaryObjectiveInterval + report->m_PrimaryObjectiveCurrencyDelay, 1e-4f)
        << "a paying row adds its pause before and its pause after";

    Play(2);
    npcs->TotalEnemyCount = 0;
    const float hidden = ReportLength();
    Play(2);
    npcs->TotalEnemyCount = 0;
    objectives->AccuracyObjective()->CurrentProgress = 1;
    objectives->AccuracyObjective()->Accuracy = 50;
    const float shown = ReportLength();
    // Here only the Accuracy row differs between the two runs: progress brings it back, and it
    // costs its interval plus the time it takes to appear.
    EXPECT_NEAR(shown - hidden, report->m_SecondaryObjectiveInterval + report->m_AppearDuration, 0.02f)
        << "a secondary row without progress adds no time";
}

TEST_F(Report, ASecondaryRowPaysInItsOwnCurrencyAndThePayoutIsSecuredAtTheWin) {
    Play(2, true);
    npcs->TotalHostageCount = 2;
    // The currency has to be swapped before Win, which is when the payout is worked out and
    // credited.
    Row("Hostages").m_Currency.Reset(&Stars());
    const int starsBefore = Stars().CurrencyInAccount;
    const int cashBefore = Cash().CurrencyInAccount;
    Win();
    // One star comes from the headshot row (0 of 4) and 100 from two hostages at 50. The cash is
    // 200 for mission 2 plus 4 kills at 10, so 240.
    EXPECT_EQ(StarCounter().TotalReward(), 1 + 2 * 50) << "the hostage row's stars go to the star counter";
    EXPECT_EQ(CashCounter().TotalReward(), 200 + 40);
    EXPECT_EQ(Stars().CurrencyInAccount, starsBefore + 101) << "in the wallet before any collection";
    EXPECT_EQ(Cash().CurrencyInAccount, cashBefore + 240);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Stars().SaveKey()), starsBefore + 101) << "and saved";
}

}  // namespace
}  // namespace missionend_test
