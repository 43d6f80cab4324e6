/*
 * Sells weapon tiers from a menu block and decides which tip the menu shows before a mission.
 * Initialize stores a weapon and caches its next price; UpdateUpgradeButtonStatus then turns
 * price, wallet and saved step into one offer with one click listener. Cash taps and watched ads
 * both end in UpgradeWeapon, which raises the tier, recomputes the price and rebuilds the offer,
 * and wallet events rebuild it too. The price has to be recomputed before the button status, which
 * reads the cached value. The tip line shares no state with the block: it weighs the current
 * world's enemy multipliers against player health and the equipped weapon.
 */
#include "game/ui/menu/WeaponUpgradeUI.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/core/TransformTweens.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/ArmoryLinks.h"
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"
#include "game/ui/menu/UpgradeButtonUI.h"
#include "game/ui/menu/WeaponStatsUI.h"

#include <algorithm>
#include <string>

namespace Dorvane {

WeaponUpgradeAlertUI* WeaponUpgradeAlertUI::Instance = nullptr;

namespace {
// Clears the static pointer on a static reset, since a plain static would otherwise keep its value
// for the life of the process.
const engine::StaticResetRegistration kReset{"Dorvane.WeaponUpgradeAlertUI", [] { WeaponUpgradeAlertUI::Instance = nullptr; }};

// A missing button and a button without a currency both give null, so callers need a single test.
Currencies::Currency* Wallet(const engine::Ref<UI::UpgradeButtonUI>& button) { return button ? button->Currency.Get() : nullptr; }
}  // namespace

void WeaponUpgradeUI::Reflect(engine::TypeBuilder<WeaponUpgradeUI>& t) {
    t.Field("m_UpgradeButtonUI", &WeaponUpgradeUI::m_UpgradeButtonUI);
    t.Field("m_WeaponPreview", &WeaponUpgradeUI::m_WeaponPreview);
    t.Field("m_WeaponStatsUI", &WeaponUpgradeUI::m_WeaponStatsUI);
    t.Field("m_MainMenuWeaponSelectionButton", &WeaponUpgradeUI::m_MainMenuWeaponSelectionButton);
    t.Field("m_AttachmentTabsHandler", &WeaponUpgradeUI::m_AttachmentTabsHandler);
    t.Field("m_RvUpgradeMultiplierSaveKey", &WeaponUpgradeUI::m_RvUpgradeMultiplierSaveKey);
    t.Field("m_XVisual", &WeaponUpgradeUI::m_XVisual);
    t.Field("m_UpgradeButtonPlus", &WeaponUpgradeUI::m_UpgradeButtonPlus);
    t.Field("m_IsInMainMenu", &WeaponUpgradeUI::m_IsInMainMenu);
    t.Field("m_WeaponUpgradeDuration", &WeaponUpgradeUI::m_WeaponUpgradeDuration);
    t.Field("m_WeaponRefreshOnUpgradeDelay", &WeaponUpgradeUI::m_WeaponRefreshOnUpgradeDelay);
    t.Field("m_ArmoryTutorial", &WeaponUpgradeUI::m_ArmoryTutorial);
}

void WeaponUpgradeUI::Awake() {
    InitPlacementIds();
    // A mismatch is only logged, because SyncMultiplierVisual checks its index. With two marks,
    // step 2 lights none while the ad still offers three tiers.
    if (!m_XVisual.empty() && m_XVisual.size() != static_cast<std::size_t>(kPlacementCount))
        engine::log::Error("{}: WeaponUpgradeUI.m_XVisual has {} marks for {} ad steps; the steps follow the placements", GetObject().Path(),
                           m_XVisual.size(), kPlacementCount);
    // A balance set outright (a load, a debug option) raises only Update; a change raises both.
    if (Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI)) {
        // The handlers capture a bare this, so the subscriptions are kept in members and released
        // in OnDestroy.
        _currencyChanged = wallet->CurrencyInAccountUpdated.Subscribe([this](int previous, int current) { OnCurrencyChanged(previous, current); });
        // The zeros are placeholders; OnCurrencyChanged ignores both arguments.
        _currencySet = wallet->Update.Subscribe([this] { OnCurrencyChanged(0, 0); });
    }
}

void WeaponUpgradeUI::OnDestroy() {
    _currencyChanged.Reset();
    _currencySet.Reset();
    _refreshDelay.Kill();
}

void WeaponUpgradeUI::InitPlacementIds() {
    using Ads::AdIds;
    // The array index is the step, so the order 1x, 2x, 3x must stay. The choice is made once, in
    // Awake; changing m_IsInMainMenu afterwards does not alter the ids.
    _xPlacementIds = m_IsInMainMenu ? std::array<AdIds, kPlacementCount>{AdIds::rv_up_weapon_h_1x, AdIds::rv_up_weapon_h_2x, AdIds::rv_up_weapon_h_3x}
                                    : std::array<AdIds, kPlacementCount>{AdIds::rv_up_weapon_1x, AdIds::rv_up_weapon_2x, AdIds::rv_up_weapon_3x};
}

// Out-of-range steps are pulled to the nearest end: 5 reads index 2 and -1 reads index 0.
Ads::AdIds WeaponUpgradeUI::Placement(int step) const { return _xPlacementIds[static_cast<std::size_t>(std::clamp(step, 0, kPlacementCount - 1))]; }

int WeaponUpgradeUI::Step() const {
    // A key that was never saved reads as 0, so the first ad offer is one tier.
    const int step = engine::PlayerPrefs::GetInt(m_RvUpgradeMultiplierSaveKey, 0);
    // A step outside the placements (an older save with more marks) starts the cycle again.
    return step >= 0 && step < kPlacementCount ? step : 0;
}

bool WeaponUpgradeUI::TutorialRunning() const {
    // The field holds a plain component, so the interface is found by a cast. An empty field, or a
    // component without the interface, counts as no tutorial running.
    const auto* tutorial = dynamic_cast<const Reward::IArmoryTutorial*>(m_ArmoryTutorial.Get());
    return tutorial && tutorial->IsRunning();
}

// Leaves -1 when there is no weapon or no further tier. With five Stats entries, tier 3 reads
// entry 4, while tier 4 would need entry 5 and keeps -1.
void WeaponUpgradeUI::UpgradeUpgradePrice() {
    Data::WeaponData* weapon = _weaponData.Get();
    _upgradePrice = -1;
    if (!weapon) return;
    const std::size_t next = static_cast<std::size_t>(weapon->Tier()) + 1;
    if (next < weapon->Stats.size()) _upgradePrice = weapon->Stats[next].GetPrice();
}

// The price comes first because both the button and the status check below read _upgradePrice. A
// null weapon is accepted: the price becomes -1 and the status check disables the button.
void WeaponUpgradeUI::Initialize(Data::WeaponData* weaponData) {
    _weaponData.Reset(weaponData);
    UpgradeUpgradePrice();
    if (m_UpgradeButtonUI && weaponData) m_UpgradeButtonUI->Initialize(_upgradePrice, static_cast<int>(weaponData->Stats.size()), weaponData->Tier());
    UpdateUpgradeButtonStatus();
}

void WeaponUpgradeUI::UpdateWeaponStats() {
    if (m_WeaponStatsUI && _weaponData) m_WeaponStatsUI->ShowUpgradeComparison(*_weaponData);
}

// Rebuilds the offer from nothing on each call: marks off, old listeners dropped, category
// cleared. Without dropping the listeners, repeated refreshes would stack them and one tap would
// run several upgrades.
void WeaponUpgradeUI::UpdateUpgradeButtonStatus() {
    _offer = Offer::None;
    for (const auto& mark : m_XVisual)
        if (mark) mark->SetActive(false);
    Ads::ButtonPlus* button = m_UpgradeButtonPlus.Get();
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->ChangeCategory(Ads::AdCategory::None);
    Data::WeaponData* weapon = _weaponData.Get();
    const int tierCount = weapon ? static_cast<int>(weapon->Stats.size()) : 0;
    // The price test catches the -1 of a missing weapon or last tier, and a price of 0 as well.
    // The tier test states the same limit by index: with five tiers, tier 4 is the last.
    if (_upgradePrice < 1 || !weapon || weapon->Tier() >= tierCount - 1) {
        button->DisableUntilNextRefresh();
        return;
    }
    button->ChangeInteractable(true);
    Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI);
    // An exact balance is enough: 500 against a price of 500 gives the cash offer. A weapon that
    // is still locked goes on to the ad offer however full the wallet is.
    if (wallet && wallet->CurrencyInAccount >= _upgradePrice && weapon->Unlocked()) {
        _offer = Offer::Cash;
        button->OnClick.AddListener(Life(), [this] { UpgradeWeapon(1, true); });
        return;
    }
    const int step = Step();
    _offer = Offer::Ad;
    SyncMultiplierVisual();
    button->ChangeCategory(Ads::AdCategory::RewardAd);
    button->ButtonShown(Placement(step));
    // During the tutorial the ad offer is set up but stays disabled; otherwise the button is
    // locked for RV_BUTTON_SHOW_DELAY each time this offer is rebuilt.
    if (TutorialRunning()) button->DisableUntilNextRefresh();
    else button->LockButtonFor(RV_BUTTON_SHOW_DELAY);
    // The step is read from the preferences at the tap, not captured when the button was set up,
    // because other blocks with the same key can move it in between.
    button->OnClick.AddListener(Life(), [this] {
        Ads::AdManager* ads = Ads::AdManager::Instance;
        if (!ads) return;
        // The ad finishes later, when this block may be gone, so the callback holds a Ref and
        // tests it before use.
        engine::Ref<WeaponUpgradeUI> self(this);
        ads->ShowRewardAd(Placement(Step()), [self] {
            if (self) self->OnRvSuccess();
        });
    });
}

void WeaponUpgradeUI::OnRvSuccess() {
    // Read before the step moves on. With step 1 saved, this ad gives two tiers, and
    // UpgradeMultiplier then stores 2, so the next offer is three.
    const int tiers = Step() + 1;
    // The next offer is stored before the button is refreshed, so the refresh offers the new placement.
    UpgradeMultiplier();
    UpgradeWeapon(tiers, false);
    SyncMultiplierVisual();
    if (MainMenuWeaponSelectionButton* menuButton = m_MainMenuWeaponSelectionButton.Get()) menuButton->RefreshAllWindows();
}

void WeaponUpgradeUI::UpgradeMultiplier() {
    // Step() has already brought a bad stored value into range, so the result stays within 0 to 2:
    // a saved 2 wraps to 0, and a saved 7 counts as 0 and becomes 1.
    engine::PlayerPrefs::SetInt(m_RvUpgradeMultiplierSaveKey, (Step() + 1) % kPlacementCount);
}

void WeaponUpgradeUI::SyncMultiplierVisual() {
    for (const auto& mark : m_XVisual)
        if (mark) mark->SetActive(false);
    // The scene may supply fewer marks than steps, or leave entries empty, so the index and the
    // entry are both tested.
    const std::size_t step = static_cast<std::size_t>(Step());
    if (step < m_XVisual.size() && m_XVisual[step]) m_XVisual[step]->SetActive(true);
}

// Shared end of both payment routes. The tier changes first, and the price, stats, button and
// analytics are then brought up to date from it, so moving any of them ahead of the loop would
// make them show the old tier.
void WeaponUpgradeUI::UpgradeWeapon(int count, bool paidWithCash) {
    Data::WeaponData* weapon = _weaponData.Get();
    if (!weapon) return;
    Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI);
    // A cash tap pays the shown price; a wallet that no longer holds it upgrades nothing.
    if (paidWithCash && (!wallet || !wallet->CanAfford(_upgradePrice))) {
        UpdateUpgradeButtonStatus();
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Stops at the first refused upgrade, so an ad worth three tiers may give fewer. The saved
        // step has moved on by then regardless.
        if (!weapon->Upgrade()) break;
        // Looked up after the upgrade, so it is the reward of the tier just reached. The lookup
        // sits inside the loop so that rewards of tiers passed on the way are outlined as well.
        if (const Data::AttachmentData* reward = weapon->TryGetStateReward(weapon->Tier()); reward && m_WeaponPreview)
            m_WeaponPreview->ShowOutline(reward->Type);
    }
    if (WeaponPreview* preview = m_WeaponPreview.Get()) {
        preview->ShowUpgradeEffects();
        engine::Ref<WeaponUpgradeUI> self(this);
        // Drops a refresh still waiting from an earlier tap, so quick taps end in one refresh,
        // counted from the last of them.
        _refreshDelay.Kill();
        _refreshDelay = engine::Tweens::DelayedCall(
            m_WeaponRefreshOnUpgradeDelay,
            [self] {
                // The block can be destroyed during the delay. The preview and the tabs are also
                // fetched afresh here, as either may have gone.
                if (!self) return;
                if (WeaponPreview* p = self->m_WeaponPreview.Get()) p->Refresh();
                if (auto* tabs = dynamic_cast<Reward::IAttachmentTabButtons*>(self->m_AttachmentTabsHandler.Get()))
                    tabs->RefreshAttachmentTabButtons(self->_weaponData.Get(), false);
            },
            true);
    }
    if (MainMenuWeaponSelectionButton* menuButton = m_MainMenuWeaponSelectionButton.Get()) menuButton->ApplyUpgrades();
    // Must precede OnUpgradeClick, which is given the price of the tier after the one just
    // reached, or -1 at the end.
    UpgradeUpgradePrice();
    UpdateWeaponStats();
    if (m_UpgradeButtonUI) m_UpgradeButtonUI->OnUpgradeClick(_upgradePrice, weapon->Tier(), paidWithCash);
    if (MainMenuWeaponSelectionButton* menuButton = m_MainMenuWeaponSelectionButton.Get()) menuButton->PlayUpdateEffect();
    // Sent once per call with the final tier, even when an ad raised several.
    if (auto* analytics = Analytics::AnalyticsController::Instance)
        analytics->UpgradeWeapon(weapon->UniqueName, Data::WeaponClassName(weapon->Class), weapon->Tier());
    UpdateUpgradeButtonStatus();
}

// Works from the weapon and the wallet rather than from the arguments. A balance that reaches the
// price turns an ad offer into a cash one here, and one that falls below it does the reverse.
void WeaponUpgradeUI::OnCurrencyChanged(int, int) {
    UpgradeUpgradePrice();
    UpdateUpgradeButtonStatus();
    if (m_UpgradeButtonUI) m_UpgradeButtonUI->UpdatePriceText(_upgradePrice);
}

void WeaponUpgradeAlertUI::Reflect(engine::TypeBuilder<WeaponUpgradeAlertUI>& t) {
    t.Field("m_PlayerData", &WeaponUpgradeAlertUI::m_PlayerData);
    t.Field("m_AlertText", &WeaponUpgradeAlertUI::m_AlertText);
    t.Field("m_ScaleValue", &WeaponUpgradeAlertUI::m_ScaleValue);
    t.Field("m_Color1", &WeaponUpgradeAlertUI::m_Color1);
    t.Field("m_Color2", &WeaponUpgradeAlertUI::m_Color2);
    t.Field("m_ChangeTime", &WeaponUpgradeAlertUI::m_ChangeTime);
}

void WeaponUpgradeAlertUI::Awake() {
    // The latest instance to wake takes the pointer. OnDestroy clears it only if it still points
    // to itself, so an older instance going away leaves a newer one in place.
    Instance = this;
    if (m_AlertText) m_AlertText->GetObject().SetActive(false);
}

// Checked on every enable, so the tip follows upgrades and level changes made while the object was
// off.
void WeaponUpgradeAlertUI::OnEnable() { DetermineIfAlertShouldBeShown(); }

void WeaponUpgradeAlertUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    _start.Kill();
    _colour.Kill();
    _scale.Kill();
}

// Shows at most one tip, with health taking precedence over the weapon. The counter rises even
// when the check stops early for want of a level manager or label.
void WeaponUpgradeAlertUI::DetermineIfAlertShouldBeShown() {
    ++_checks;
    const LevelManager* levels = LevelManager::Instance;
    if (!levels || !m_AlertText) return;
    const auto& worlds = levels->WorldMaps();
    const int worldIndex = levels->GetWorldMapIndex(levels->CurrentLevelIndex());
    // An index outside the world list counts as a multiplier of 1.
    const float damage = worldIndex >= 0 && worldIndex < static_cast<int>(worlds.size()) ? worlds[static_cast<std::size_t>(worldIndex)].EnemyDamageMultiplier : 1.0f;
    const Characters::PlayerUpgradableStats* stats = m_PlayerData ? m_PlayerData->GetCurrentStat() : nullptr;
    // A multiplier of 1.5 gives 1.5 * 10 * 7 = 105, so 100 health brings up the tip while exactly
    // 105 does not.
    if (stats && damage * 10.0f * 7.0f > static_cast<float>(stats->Health)) {
        ShowText(kHealthTip);
        return;
    }
    if (WeaponRequiresUpgrading()) {
        ShowText(kWeaponTip);
        return;
    }
    m_AlertText->GetObject().SetActive(false);
}

void WeaponUpgradeAlertUI::ShowText(const char* text) {
    engine::Text* label = m_AlertText.Get();
    if (!label) return;
    label->SetText(text);
    label->GetObject().SetActive(true);
    // The loops of an earlier tip would keep writing the same colour and scale, so they are
    // stopped before both are put back to their starting values.
    _start.Kill();
    _colour.Kill();
    _scale.Kill();
    label->SetColor(m_Color1);
    engine::Transform& transform = label->GetObject().GetTransform();
    transform.SetLocalScale(engine::Vec3(1.0f));
    engine::Ref<WeaponUpgradeAlertUI> self(this);
    _start = engine::Tweens::DelayedCall(0.1f, [self] {
        if (!self || !self->m_AlertText) return;
        engine::Ref<engine::Text> t = self->m_AlertText;
        const engine::Color from = self->m_Color1, to = self->m_Color2;
        // Animates a plain factor from 0 to 1 and mixes each channel by it. With the default
        // colours, blue runs from 1.0 to 0.3 and stands at 0.65 when the factor is 0.5.
        self->_colour = engine::Tweens::To<float>([] { return 0.0f; },
                                                  [t, from, to](float k) {
                                                      if (t)
                                                          t->SetColor({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                                                                       from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k});
                                                  },
                                                  1.0f, self->m_ChangeTime)
                            .SetEase(engine::Ease::OutSine)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .SetLink(self->Life());
        // Loops without end, so the stored handle is what lets ShowText and OnDestroy stop it.
        self->_scale = engine::DOScale(t->GetObject().GetTransform(), self->m_ScaleValue, self->m_ChangeTime)
                           .SetEase(engine::Ease::InOutSine)
                           .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

// Estimates the damage of a short spell of fire at the equipped weapon's tier and compares it with
// a threshold scaled by enemy health. Missing level data counts as no need for a tip.
bool WeaponUpgradeAlertUI::WeaponRequiresUpgrading() const {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return false;
    // The weapon tip is held back on the level where the armory tutorial appears.
    if (const Reward::IArmoryTutorial* tutorial = Reward::IArmoryTutorial::Current();
        tutorial && tutorial->ShowTutorialAt() == levels->CurrentLevelNumber())
        return false;
    const int worldIndex = levels->GetWorldMapIndex(levels->CurrentLevelIndex());
    const auto& worlds = levels->WorldMaps();
    const float health = worldIndex >= 0 && worldIndex < static_cast<int>(worlds.size()) ? worlds[static_cast<std::size_t>(worldIndex)].EnemyHealthMultiplier : 1.0f;
    const LevelData* level = levels->GetCurrentLevelData();
    if (!level || level->WeaponClasses.empty()) return false;
    // With two or more classes allowed, the player's saved selection decides; a single class is
    // taken directly from the level.
    const Data::WeaponClass weaponClass = level->WeaponClasses.size() >= 2
                                              ? static_cast<Data::WeaponClass>(engine::PlayerPrefs::GetInt(Data::WeaponInventory::kSelectedWeaponClassKey, 0))
                                              : level->WeaponClasses.front();
    if (weaponClass == Data::WeaponClass::Sniper) return false;
    const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
    Data::WeaponData* weapon = inventory ? inventory->GetEquippedWeaponOfType(weaponClass) : nullptr;
    // Nothing equipped in the class calls for the tip, except for Special.
    if (!weapon) return weaponClass != Data::WeaponClass::Special;
    // The inner max keeps the upper bound at 0 when Stats is empty; std::clamp is undefined if the
    // upper bound lies below the lower.
    const int tier = std::clamp(weapon->Tier(), 0, std::max(0, static_cast<int>(weapon->Stats.size()) - 1));
    const float damage = weapon->Stats.empty() ? 0.0f : static_cast<float>(weapon->Stats[static_cast<std::size_t>(tier)].Stats.Damage);
    float shots = 0.0f;
    if (weapon->IsAutomatic && weapon->BurstCount >= 2) {
        // The factor works out at 75 times the delay, capped by the burst: a delay of 0.02 counts
        // 1.5 shots, while 0.1 would give 7.5 and is cut to 3 for a burst of three.
        shots = std::min(weapon->DelayBetweenBurst * 60.0f * 60.0f / 48.0f, static_cast<float>(weapon->BurstCount));
    } else if (weapon->IsAutomatic) {
        const int rpm = weapon->Stats.empty() ? 0 : weapon->Stats[static_cast<std::size_t>(tier)].Stats.RoundsPerMinute;
        // The division is between integers, so 650 rounds per minute become 10, then 8 shots.
        shots = static_cast<float>(rpm / 60) * 0.8f;
    } else {
        // Half of a multi-shot weapon's pellets count, so a ShotCount of 8 gives 4; otherwise the
        // burst count is used.
        shots = weapon->ShotCount >= 2 ? static_cast<float>(weapon->ShotCount) * 0.5f : static_cast<float>(weapon->BurstCount);
    }
    // With a health multiplier of 1.5, world index 1 needs 165 and index 0 needs 150. Eight shots
    // of 20 damage make 160, which falls short in the first and passes in the second.
    const float threshold = (worldIndex == 1 || worldIndex == 2 ? 110.0f : 100.0f) * health;
    if (shots * damage >= threshold) return false;
    return weaponClass != Data::WeaponClass::Special;
}

}  // namespace Dorvane
