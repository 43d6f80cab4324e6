// The new-weapon screen's comparison rows.
#include "MenuTestSupport.h"

#include "game/ui/menu/UnlockWeaponCompareBar.h"

namespace {

// Builds one comparison row by hand and checks its text, colours and bar fills after an update.
// The bars animate, so the final fills are read only after time has been stepped.
class CompareBar : public menu_test::MenuWorld {
protected:
    Dorvane::UnlockWeaponCompareBar& MakeRow() {
        engine::SceneObject& row = Make("Damage Row");
        auto* bar = row.AddComponent<Dorvane::UnlockWeaponCompareBar>();
        bar->m_TypeText.Reset(&MakeText("Type", &row));
        bar->m_UpdateAmountText.Reset(&MakeText("Amount", &row));
        bar->m_StatusIcon.Reset(&MakeImage("Arrow", &row));
        bar->m_OldBar.Reset(&MakeImage("Old", &row));
        bar->m_UpdateBar.Reset(&MakeImage("New", &row));
        bar->m_StatusIconSprite = "arrow";
        return *bar;
    }
};

TEST_F(CompareBar, AGainFillsTheOldValueBehindTheNewALossOnlyToTheNew) {
    Dorvane::UnlockWeaponCompareBar& row = MakeRow();
    // A whole amount is written without decimals and followed by the suffix, hence "12+".
    row.UpdateBarData("Damage", 12, 0.4f, 0.6f, "+");
    EXPECT_EQ(row.m_UpdateAmountText->GetText(), "12+");
    EXPECT_EQ(row.m_UpdateAmountText->GetColor(), row.m_IncreaseColor);
    EXPECT_EQ(row.m_StatusIcon->Sprite(), "arrow");
    EXPECT_FLOAT_EQ(row.m_OldBar->FillAmount(), 0.0f) << "both bars fill from empty";
    h->StepSeconds(0.6);
    EXPECT_NEAR(row.m_OldBar->FillAmount(), 0.4f, 1e-4);
    EXPECT_NEAR(row.m_UpdateBar->FillAmount(), 0.6f, 1e-4);

    // A loss of 0.5 reads "0.50%": the sign is dropped and the colour shows the direction. The old
    // value 0.8 lies above the new 0.3, so the old bar also stops at 0.3.
    row.UpdateBarData("Ammo", -0.5f, 0.8f, 0.3f, "%");
    EXPECT_EQ(row.m_UpdateAmountText->GetText(), "0.50%");
    EXPECT_EQ(row.m_StatusIcon->GetColor(), row.m_DecreaseColor);
    h->StepSeconds(0.6);
    EXPECT_NEAR(row.m_OldBar->FillAmount(), 0.3f, 1e-4) << "a loss shows no old value beyond the new one";
    EXPECT_NEAR(row.m_UpdateBar->FillAmount(), 0.3f, 1e-4);
}

TEST(UnlockWeaponMaxima, TheClassEntryOrOneHundred) {
    Dorvane::UI::UnlockWeaponMaxData data;
    // Only Sniper has an entry, with a maximum damage of 300. Rifle has none and falls back to
    // 100.
    data.m_MaxWeaponData.push_back({Dorvane::Data::WeaponClass::Sniper, 90, 300, 40});
    EXPECT_EQ(data.For(Dorvane::Data::WeaponClass::Sniper).m_MaxDamage, 300);
    EXPECT_EQ(data.For(Dorvane::Data::WeaponClass::Rifle).m_MaxAmmo, 100);
}

}  // namespace
