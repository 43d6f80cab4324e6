// The stat bars' change texts, their two-stage animation and the tier star rows.
#include "MenuTestSupport.h"

#include "game/progression/AttachmentData.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/menu/Star.h"
#include "game/ui/menu/StatUI.h"
#include "game/ui/menu/TierBasedStar.h"
#include "game/ui/menu/WeaponStatsUI.h"

namespace {

using Dorvane::Data::WeaponClass;
using Dorvane::Data::WeaponData;
using Dorvane::Data::WeaponInventory;

// Checks how weapon stats turn into what the player sees: the text of a change, bars that fill in
// two stages, the rows that compare weapons, and the stars of a tier. The text and row checks call
// plain functions with numbers, while the bar checks build a row, give it new values and step the
// clock to moments between the stages. The row test writes its own figures into the inventory's
// weapons, so its expected changes don't depend on the figures shipped with them.
struct ChangeCase {
    float target, current;
    const char* text;
};

TEST(ChangeTexts, SignWholeNumbersAndTwoDecimals) {
    // A whole difference is written without decimals and any other with two, so 45 - 40 gives +5
    // and 610/60 - 600/60 = 0.1667 gives +0.17. Equal values give an empty text rather than +0.
    const ChangeCase cases[] = {{45, 40, "+5"}, {30, 40, "-10"}, {40, 40, ""}, {10.5f, 10, "+0.50"},
                                {610.0f / 60, 600.0f / 60, "+0.17"}, {0, 0.25f, "-0.25"}};
    Dorvane::UI::UpdateValueHelper helper;
    for (const ChangeCase& c : cases) EXPECT_EQ(helper.GetProperStrForUpdateValue(c.target, c.current), c.text) << c.target << " vs " << c.current;
    EXPECT_EQ(Dorvane::UI::StatNumberText(10.0f), "10");
    EXPECT_EQ(Dorvane::UI::StatNumberText(610.0f / 60), "10.17");
}

class StatBars : public menu_test::MenuWorld {
protected:
    // Builds a row with a slide of 0.2 s and a wait of 0.1 s, so a full animated change takes 0.2
    // + 0.1 + 0.2 = 0.5 s. The step lengths in the tests are chosen around those marks.
    Dorvane::StatUI& MakeRow() {
        engine::SceneObject& row = Make("Damage Row");
        auto* stat = row.AddComponent<Dorvane::StatUI>();
        stat->m_Label.Reset(&MakeText("Label", &row));
        stat->m_UpdateValue.Reset(&MakeText("Change", &row));
        stat->m_FillImage.Reset(&MakeImage("Fill", &row));
        stat->m_FillImageIncrement.Reset(&MakeImage("Increment", &row));
        stat->m_FillImageDecrement.Reset(&MakeImage("Decrement", &row));
        stat->m_SliderDuration = 0.2f;
        stat->m_DelayBeforeSlide = 0.1f;
        stat->m_SliderEase = engine::Ease::Linear;
        // The bar starts empty because SetValues treats an empty bar differently: it jumps to the
        // first value even when animation is asked for.
        stat->m_FillImage->SetFillAmount(0.0f);
        return *stat;
    }
    WeaponData& Equipped(WeaponClass weaponClass) {
        auto* inventory = h->Assets().Get<WeaponInventory>("WeaponInventory");
        return *inventory->GetEquippedWeaponOfType(weaponClass);
    }
};

TEST_F(StatBars, RangesFillAnEmptyBarAtOnceAndClampBothEnds) {
    Dorvane::StatUI& row = MakeRow();
    row.SetValues(45, "+5", "Damage: ", {0, 100}, false);
    EXPECT_EQ(row.m_Label->GetText(), "Damage: 45");
    EXPECT_FLOAT_EQ(row.m_FillImage->FillAmount(), 0.45f) << "an empty bar jumps without animation";
    EXPECT_EQ(row.m_UpdateValue->GetColor(), (engine::Color{0, 1, 0, 1}));
    // A range from 50 to 50 has no span to divide by, so the fill has to fall back to 0. The minus
    // in the change text turns it red, as the plus turned it green.
    row.SetValues(45, "-10", "Damage: ", {50, 50}, true);
    EXPECT_FLOAT_EQ(row.m_FillImage->FillAmount(), 0.0f) << "an empty span keeps the bar empty";
    EXPECT_EQ(row.m_UpdateValue->GetColor(), (engine::Color{1, 0, 0, 1}));
    // -5 lies below the range and 500 above it; the fill stops at 0 and at 1.
    row.SetValues(-5, "", "Damage: ", {0, 100}, true);
    EXPECT_FLOAT_EQ(row.m_FillImage->FillAmount(), 0.0f);
    row.SetValues(500, "", "Damage: ", {0, 100}, true);
    EXPECT_FLOAT_EQ(row.m_FillImage->FillAmount(), 1.0f);
}

TEST_F(StatBars, GrowthShowsAheadThenTheBarFollowsALossDropsFirst) {
    Dorvane::StatUI& row = MakeRow();
    // The last argument skips the animation, which gives the next call a settled bar at 0.2 to
    // start from.
    row.SetValues(20, "", "Ammo: ", {0, 100}, true);
    row.SetValues(60, "+40", "Ammo: ", {0, 100}, false);
    EXPECT_TRUE(row.m_FillImageIncrement->GetObject().ActiveSelf());
    h->StepSeconds(0.25);  // the growth stage is over, the bar has not moved
    EXPECT_NEAR(row.m_FillImageIncrement->FillAmount(), 0.6f, 1e-3);
    EXPECT_NEAR(row.m_FillImage->FillAmount(), 0.2f, 1e-3);
    // 0.25 s + 0.3 s = 0.55 s is past the whole 0.5 s change, so the bar has caught up and the
    // increment image is hidden again.
    h->StepSeconds(0.3);
    EXPECT_NEAR(row.m_FillImage->FillAmount(), 0.6f, 1e-3);
    EXPECT_FALSE(row.m_FillImageIncrement->GetObject().ActiveSelf());

    row.SetValues(30, "-30", "Ammo: ", {0, 100}, false);
    EXPECT_TRUE(row.m_FillImageDecrement->GetObject().ActiveSelf());
    // At 0.25 s the bar's own drop of 0.2 s is over, and the trace does not move before 0.2 + 0.1
    // = 0.3 s.
    h->StepSeconds(0.25);
    EXPECT_NEAR(row.m_FillImage->FillAmount(), 0.3f, 1e-3) << "the bar drops first";
    EXPECT_NEAR(row.m_FillImageDecrement->FillAmount(), 0.6f, 1e-3) << "the trace waits";
    // A new value replaces the change under way.
    row.SetValues(80, "+50", "Ammo: ", {0, 100}, false);
    // The loss was still waiting to move its trace, so the new growth has to hide that image at
    // once and take over.
    EXPECT_FALSE(row.m_FillImageDecrement->GetObject().ActiveSelf());
    h->StepSeconds(0.6);
    EXPECT_NEAR(row.m_FillImage->FillAmount(), 0.8f, 1e-3);
}

TEST_F(StatBars, TheEquippedWeaponComparesWithItsNextTierAnotherWithTheEquippedOne) {
    WeaponData& pistol = Equipped(WeaponClass::Pistol);
    // At tier 0 the weapon reads Stats[0] and its next tier is Stats[1], so these four figures
    // decide both rows.
    pistol.SetTier(0);
    pistol.Stats[0].Stats.Damage = 40;
    pistol.Stats[1].Stats.Damage = 45;
    pistol.Stats[0].Stats.RoundsPerMinute = 600;
    pistol.Stats[1].Stats.RoundsPerMinute = 630;
    pistol.BurstCount = 0;
    auto rows = Dorvane::WeaponStatsUI::Rows(pistol, nullptr);
    EXPECT_FLOAT_EQ(rows[0].value, 40);
    EXPECT_EQ(rows[0].change, "+5");
    // 600 rounds a minute / 60 = 10 a second; the next tier gives 630 / 60 = 10.5, hence +0.50.
    EXPECT_FLOAT_EQ(rows[1].value, 10) << "Fire Rate: 10";
    EXPECT_EQ(rows[1].change, "+0.50");

    auto* inventory = h->Assets().Get<WeaponInventory>("WeaponInventory");
    WeaponData* other = nullptr;
    // The lookup returns an optional, and an empty list stands in for a class without weapons, so
    // the assert below reports the failure instead of a bad access.
    const std::vector<WeaponData*> pistols = inventory->GetWeaponDataByClass(WeaponClass::Pistol).value_or(std::vector<WeaponData*>{});
    for (WeaponData* w : pistols)
        if (w != &pistol) other = w;
    ASSERT_NE(other, nullptr);
    other->SetTier(0);
    other->Stats[0].Stats.Damage = 30;
    other->Stats[0].Stats.RoundsPerMinute = 600;
    other->BurstCount = 0;
    // This pistol is not the equipped one, so it is measured against the equipped one and not its
    // own next tier: 30 - 40 = -10.
    rows = Dorvane::WeaponStatsUI::Rows(*other, nullptr);
    EXPECT_EQ(rows[0].change, "-10");
    EXPECT_EQ(rows[1].change, "") << "equal fire rates show no change";

    // A tried-on attachment changes the bars only.
    Dorvane::Data::AttachmentData grip;
    grip.Type = Dorvane::Data::AttachmentType::Grip;
    grip.Damage = 7;
    rows = Dorvane::WeaponStatsUI::Rows(*other, &grip);
    // The grip's 7 goes into the bar, 30 + 7 = 37, but the change is still worked out without it
    // and stays at -10.
    EXPECT_FLOAT_EQ(rows[0].value, 37);
    EXPECT_EQ(rows[0].change, "-10");
}

// One row of the star table: shown is the number of active stars, complete the number filled among
// them, and group the index of the group of six, counted from 0.
struct StarCase {
    int maxTier, tier;
    int shown, complete, group;
};

TEST_F(StatBars, TierStarsComeInGroupsOfSix) {
    engine::SceneObject& row = Make("Stars");
    auto* stars = row.AddComponent<Dorvane::TierBasedStar>();
    std::vector<Dorvane::Star*> all;
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& cell = Make("Star", &row);
        auto* star = cell.AddComponent<Dorvane::Star>();
        star->m_Normal.Reset(&MakeImage("Normal", &cell));
        star->m_Complete.Reset(&MakeImage("Complete", &cell));
        // Just the sixth star gets a reward image, so the end of the test can compare a star that
        // has one with a star that has none.
        if (i == 5) star->m_Reward.Reset(&MakeImage("Reward", &cell));
        stars->m_Stars.emplace_back(star);
        all.push_back(star);
    }
    // Tier 13 is two full groups plus one star: group 2 with 13 - 12 = 1 complete. Tier 30 of 30
    // stays in group 4 with six complete instead of opening an empty group 5. With 20 tiers the
    // last group has 20 - 18 = 2 stars, so tier 18 shows two with none complete.
    const StarCase cases[] = {{30, 0, 6, 0, 0}, {30, 13, 6, 1, 2}, {30, 30, 6, 6, 4}, {20, 18, 2, 0, 3}, {20, 20, 2, 2, 3}};
    for (const StarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tier) + " of " + std::to_string(c.maxTier));
        // The same row is set up again for each case, so Initialize must also undo what the case
        // before it left, such as stars it had hidden.
        stars->Initialize(c.maxTier, c.tier);
        EXPECT_EQ(stars->ActiveStarCount(), c.shown);
        EXPECT_EQ(stars->CurrentTierGroup(), c.group);
        int complete = 0;
        for (Dorvane::Star* star : all) complete += star->Complete() ? 1 : 0;
        EXPECT_EQ(complete, c.complete);
    }
    stars->Initialize(30, 0);
    all[0]->SetReward(true);
    EXPECT_FALSE(all[0]->Reward()) << "a star without a reward image never shows the reward state";
    all[5]->SetReward(true);
    EXPECT_TRUE(all[5]->m_Reward->GetObject().ActiveSelf());
    EXPECT_FALSE(all[5]->m_Normal->GetObject().ActiveSelf());
}

}  // namespace
