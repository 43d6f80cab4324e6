/*
 * Shows a character's stats and sells tier upgrades, for currency or for a rewarded ad, on the
 * characters screen and in a pop-up. The upgrade block works from a stored character and the price
 * of its next tier: ComputePrice sets the price, then UpdateButtonStatus compares it with the
 * wallet and rewires the button to a cash or an ad offer. UpgradePlayer applies either kind and
 * runs the same two steps again for the next offer. How many tiers an ad grants follows a step
 * saved in the preferences. The pop-up wraps preview, stats and upgrade block, and reports to its
 * caller once hidden.
 */
#include "game/ui/characters/PlayerUpgradeUI.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelManager.h"
#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerUpgradePopupData.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/characters/PlayerCharacterPreview.h"
#include "game/ui/characters/PlayerCharactersUI.h"
#include "game/ui/hud/UICameraOverlay.h"
#include "game/ui/menu/StatUI.h"
#include "game/ui/menu/UpgradeButtonUI.h"

#include <algorithm>
#include <utility>

namespace Dorvane::UI {

// Set in Awake and cleared in OnDestroy; null while no pop-up exists, so users have to test it.
PlayerUpgradePopupUI* PlayerUpgradePopupUI::Instance = nullptr;

namespace {

// A static pointer outlives the object it points at, so it is also registered to be cleared on a
// static reset.
const engine::StaticResetRegistration kReset{"Dorvane.UI.PlayerUpgradePopupUI", [] { PlayerUpgradePopupUI::Instance = nullptr; }};

// The currency is the one configured on the upgrade button. Null when the button or its currency
// is not set, which callers have to handle.
Currencies::Currency* Wallet(const engine::Ref<UpgradeButtonUI>& button) { return button ? button->Currency.Get() : nullptr; }

}  // namespace

// ---- stats ----

void StatsValueRange::Reflect(engine::TypeBuilder<StatsValueRange>& t) {
    t.Field("StatsType", &StatsValueRange::StatsType).Field("ValueRange", &StatsValueRange::ValueRange);
}

void PlayerStatsUI::Reflect(engine::TypeBuilder<PlayerStatsUI>& t) {
    t.Field("m_Stats", &PlayerStatsUI::m_Stats).Field("m_StatsValueRanges", &PlayerStatsUI::m_StatsValueRanges);
}

// The first entry of the type wins; a type without an entry gets 0 to 100.
Dorvane::ValueRange PlayerStatsUI::RangeOf(StatsType type) const {
    for (const StatsValueRange& range : m_StatsValueRanges)
        if (range.StatsType == type) return range.ValueRange;
    return Dorvane::ValueRange{0.0f, 100.0f};
}

// Shows the character's current stats with a change beside each. For the equipped character the
// change is what the next tier brings: health 100 now and 120 next compares 120 with 100. For any
// other it is the difference from the equipped one: 150 against an equipped 100 compares 150 with
// 100. Without equipped stats to refer to, the character is compared with itself.
void PlayerStatsUI::SetStats(Characters::PlayerData* targetData) {
    if (!targetData) return;
    const Characters::PlayerUpgradableStats* shown = targetData->GetCurrentStat();
    if (!shown) return;
    Characters::PlayerData* equipped = Characters::PlayerManager::Instance ? Characters::PlayerManager::Instance->CurrenlyEquippedCharacter() : nullptr;
    const Characters::PlayerUpgradableStats* reference = equipped ? equipped->GetCurrentStat() : nullptr;
    if (!reference) reference = shown;
    const Characters::PlayerUpgradableStats* compared = shown;
    if (equipped && equipped == targetData) {
        const Characters::PlayerUpgradableStats* next = targetData->GetNextStat();
        // At the last tier there is no next entry, so the stats are compared with themselves and
        // show no difference.
        compared = next ? next : shown;
    }
    const std::string healthChange =
        _updateValueHelper.GetProperStrForUpdateValue(static_cast<float>(compared->Health), static_cast<float>(reference->Health));
    const std::string speedChange = _updateValueHelper.GetProperStrForUpdateValue(compared->Speed, reference->Speed);
    // The rows go by position, the first for health and the second for speed; a missing or unset
    // row is skipped.
    if (m_Stats.size() > 0 && m_Stats[0])
        m_Stats[0]->SetValues(static_cast<float>(shown->Health), healthChange, kHealthLabel, RangeOf(StatsType::Health), false);
    if (m_Stats.size() > 1 && m_Stats[1]) m_Stats[1]->SetValues(shown->Speed, speedChange, kSpeedLabel, RangeOf(StatsType::Speed), false);
}

// ---- upgrade block ----

void PlayerUpgradeUI::Reflect(engine::TypeBuilder<PlayerUpgradeUI>& t) {
    t.Field("m_UpgradeButtonUI", &PlayerUpgradeUI::m_UpgradeButtonUI)
        .Field("m_PlayerStatsUI", &PlayerUpgradeUI::m_PlayerStatsUI)
        .Field("m_PlayerCharacterPreview", &PlayerUpgradeUI::m_PlayerCharacterPreview)
        .Field("m_PlayerCharactersUI", &PlayerUpgradeUI::m_PlayerCharactersUI)
        .Field("m_RvUpgradeMultiplierSaveKey", &PlayerUpgradeUI::m_RvUpgradeMultiplierSaveKey)
        .Field("m_XVisual", &PlayerUpgradeUI::m_XVisual)
        .Field("m_IsInMainMenu", &PlayerUpgradeUI::m_IsInMainMenu)
        .Field("m_UpgradeButtonPlusRv", &PlayerUpgradeUI::m_UpgradeButtonPlusRv);
}

// Picks the ad placements by where the block sits, in the main menu or elsewhere, before any offer
// can ask for one. It also starts following the wallet, so the offer tracks the balance without
// being initialized again.
void PlayerUpgradeUI::Awake() {
    using Ads::AdIds;
    _placements = m_IsInMainMenu ? std::array<AdIds, kPlacementCount>{AdIds::rv_up_player_h_1x, AdIds::rv_up_player_h_2x, AdIds::rv_up_player_h_3x}
                                 : std::array<AdIds, kPlacementCount>{AdIds::rv_up_player_1x, AdIds::rv_up_player_2x, AdIds::rv_up_player_3x};
    if (!m_XVisual.empty() && m_XVisual.size() != static_cast<std::size_t>(kPlacementCount))
        engine::log::Error("{}: PlayerUpgradeUI.m_XVisual has {} marks for {} ad steps; the steps follow the placements", GetObject().Path(),
                           m_XVisual.size(), kPlacementCount);
    // A balance set outright (a load, a debug option) raises only Update; a change raises both.
    if (Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI)) {
        _currencyChanged = wallet->CurrencyInAccountUpdated.Subscribe([this](int, int) { OnCurrencyChanged(); });
        _currencySet = wallet->Update.Subscribe([this] { OnCurrencyChanged(); });
    }
}

// Both callbacks capture this object, so they are dropped before it goes.
void PlayerUpgradeUI::OnDestroy() {
    _currencyChanged.Reset();
    _currencySet.Reset();
}

// Clamping keeps the array access in range: -1 gives the first placement and a step past the end
// gives the last.
Ads::AdIds PlayerUpgradeUI::Placement(int step) const { return _placements[static_cast<std::size_t>(std::clamp(step, 0, kPlacementCount - 1))]; }

// The saved step counts from 0, and a key never written reads as 0. Step 0 grants one upgrade,
// step 1 grants two, and so on.
int PlayerUpgradeUI::Step() const {
    const int step = engine::PlayerPrefs::GetInt(m_RvUpgradeMultiplierSaveKey, 0);
    // A step outside the placements (a save written with more marks) starts the cycle again.
    return step >= 0 && step < kPlacementCount ? step : 0;
}

// On the characters screen the model to update belongs to the panel on show, so that one takes
// precedence. The block's own preview is used when there is no screen or no current panel.
PlayerCharacterPreview* PlayerUpgradeUI::Preview() const {
    if (PlayerCharactersUI* screen = m_PlayerCharactersUI.Get())
        if (PlayerCharacterPanel* panel = screen->CurrentlyShowingPanel()) return panel->Preview.Get();
    return m_PlayerCharacterPreview.Get();
}

// -1 stands for nothing to buy. The price comes from the entry of the tier being bought: with 4
// entries, tier 1 reads Stats[2], while tier 3 would need Stats[4], which does not exist, so the
// price stays -1.
void PlayerUpgradeUI::ComputePrice() {
    _upgradePrice = -1;
    Characters::PlayerData* character = _playerData.Get();
    if (!character) return;
    const std::size_t next = static_cast<std::size_t>(character->Tier()) + 1;
    if (next < character->Stats.size()) _upgradePrice = character->Stats[next].Price;
}

// The price is computed first because both the button's text and its offer use it. A null
// character leaves the price at -1, and the button ends up disabled.
void PlayerUpgradeUI::Initialize(Characters::PlayerData* playerData) {
    _playerData = playerData;
    ComputePrice();
    if (m_UpgradeButtonUI && playerData)
        m_UpgradeButtonUI->Initialize(_upgradePrice, static_cast<int>(playerData->Stats.size()), playerData->Tier());
    UpdateButtonStatus();
}

// A new balance can turn an ad offer into a cash one or back, so the whole button is evaluated
// again.
void PlayerUpgradeUI::OnCurrencyChanged() {
    ComputePrice();
    if (m_UpgradeButtonUI) m_UpgradeButtonUI->UpdatePriceText(_upgradePrice);
    UpdateButtonStatus();
}

// All marks go off first, so at most one is lit. A step beyond the list of marks lights none.
void PlayerUpgradeUI::ShowStepMark() {
    for (const auto& mark : m_XVisual)
        if (mark) mark->SetActive(false);
    const std::size_t step = static_cast<std::size_t>(Step());
    if (step < m_XVisual.size() && m_XVisual[step]) m_XVisual[step]->SetActive(true);
}

// Builds the offer from scratch each time: no offer, cash if the wallet covers the price,
// otherwise an ad. It relies on _upgradePrice being current, so ComputePrice has to run first
// whenever the character or tier has changed.
void PlayerUpgradeUI::UpdateButtonStatus() {
    _offer = Offer::None;
    for (const auto& mark : m_XVisual)
        if (mark) mark->SetActive(false);
    Ads::ButtonPlus* button = m_UpgradeButtonPlusRv.Get();
    if (!button) return;
    // The previous offer's listener must go before a new one is added. Otherwise listeners would
    // pile up with each refresh and one tap would run several upgrades.
    button->OnClick.RemoveAllListeners();
    button->ChangeCategory(Ads::AdCategory::None);
    Characters::PlayerData* character = _playerData.Get();
    const int tierCount = character ? static_cast<int>(character->Stats.size()) : 0;
    // Nothing is for sale without a positive price, without a character or at the last tier; with
    // 4 entries that is tier 3, since 3 >= 4 - 1.
    if (_upgradePrice <= 0 || !character || character->Tier() >= tierCount - 1) {
        button->DisableUntilNextRefresh();
        return;
    }
    button->ChangeInteractable(true);
    Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI);
    // A balance equal to the price is enough: 100 in the wallet buys an upgrade costing 100.
    if (wallet && wallet->CurrencyInAccount >= _upgradePrice) {
        _offer = Offer::Cash;
        button->OnClick.AddListener(Life(), [this] { UpgradePlayer(1, true); });
        return;
    }
    const int step = Step();
    _offer = Offer::Ad;
    ShowStepMark();
    button->ChangeCategory(Ads::AdCategory::RewardAd);
    button->ButtonShown(Placement(step));
    button->LockButtonFor(RV_BUTTON_SHOW_DELAY);
    button->OnClick.AddListener(Life(), [this] {
        Ads::AdManager* ads = Ads::AdManager::Instance;
        if (!ads) return;
        // The ad may end after this block is gone, so the callback holds a reference it can test
        // instead of using this directly.
        engine::Ref<PlayerUpgradeUI> self(this);
        // The step is read again at the tap, so the placement matches the saved step at that
        // moment.
        ads->ShowRewardAd(Placement(Step()), [self] {
            if (self) self->OnRvSuccess();
        });
    });
}

// Applies up to count tiers, then brings price, stats, button and preview into line with the new
// tier. An ad reward passes false for paidWithCash and so skips the wallet check.
void PlayerUpgradeUI::UpgradePlayer(int count, bool paidWithCash) {
    Characters::PlayerData* character = _playerData.Get();
    if (!character) return;
    Currencies::Currency* wallet = Wallet(m_UpgradeButtonUI);
    // A cash tap pays the shown price; a wallet that no longer holds it upgrades nothing.
    if (paidWithCash && (!wallet || !wallet->CanAfford(_upgradePrice))) {
        UpdateButtonStatus();
        return;
    }
    // Stops at the first upgrade refused, so a reward of three tiers with only one left grants
    // that one.
    for (int i = 0; i < count; ++i)
        if (!character->Upgrade()) break;
    // Recomputed before the button is updated, so the price passed on belongs to the tier after
    // the one just reached.
    ComputePrice();
    if (m_PlayerStatsUI) m_PlayerStatsUI->SetStats(character);
    if (m_UpgradeButtonUI) m_UpgradeButtonUI->OnUpgradeClick(_upgradePrice, character->Tier(), paidWithCash);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackPlayerUpgrade(character->Tier());
    if (PlayerCharacterPreview* preview = Preview()) {
        preview->Refresh();
        preview->ShowUpdateEffect();
    }
    // Runs last because the next offer depends on the new tier and price; it also replaces the
    // listener that led here.
    UpdateButtonStatus();
}

// The step is read before the next one is saved, because the reward belongs to the ad just
// watched. With three placements the saved step runs 0, 1, 2 and back to 0, granting one, two and
// then three tiers.
void PlayerUpgradeUI::OnRvSuccess() {
    const int step = Step();
    // The next offer is stored first, so the refresh inside the upgrade asks for the placement it shows.
    engine::PlayerPrefs::SetInt(m_RvUpgradeMultiplierSaveKey, (step + 1) % kPlacementCount);
    UpgradePlayer(step + 1, false);
    ShowStepMark();
}

// ---- pop-up ----

void PlayerUpgradePopupUI::Reflect(engine::TypeBuilder<PlayerUpgradePopupUI>& t) {
    t.Field("PlayerData", &PlayerUpgradePopupUI::PlayerData)
        .Field("m_PopupData", &PlayerUpgradePopupUI::m_PopupData)
        .Field("m_CloseButton", &PlayerUpgradePopupUI::m_CloseButton)
        .Field("m_PlayerCharacterPreview", &PlayerUpgradePopupUI::m_PlayerCharacterPreview)
        .Field("m_PlayerStatsUI", &PlayerUpgradePopupUI::m_PlayerStatsUI)
        .Field("m_PlayerUpgradeUI", &PlayerUpgradePopupUI::m_PlayerUpgradeUI);
}

void PlayerUpgradePopupUI::Awake() {
    Instance = this;
    UIPanel::Awake();
}

// Clears the pointer only if it still names this pop-up, so destroying an older one does not
// unregister a newer one.
void PlayerUpgradePopupUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerUpgradePopupUI::Start() {
    if (m_Canvas && UICameraOverlay::Instance()) UICameraOverlay::AddUICameraToCanvas(*m_Canvas);
    if (m_CloseButton)
        m_CloseButton->OnClick.AddListener(Life(), [this] {
            AudioManager::ButtonClick();
            Hide();
        });
}

// PlayerData has to be set beforehand, as all three blocks take their character from it. With none
// set, the stats stay unchanged and the upgrade button is disabled.
void PlayerUpgradePopupUI::Show() {
    UIPanel::Show();
    AudioManager::ButtonClick();
    Characters::PlayerData* character = PlayerData.Get();
    if (m_PlayerCharacterPreview) m_PlayerCharacterPreview->Preview(character);
    if (m_PlayerStatsUI) m_PlayerStatsUI->SetStats(character);
    if (m_PlayerUpgradeUI) m_PlayerUpgradeUI->Initialize(character);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->MenuOpened(kMenuName);
}

// The callback runs in either case: at once when the current level is not listed, or after the
// pop-up has been hidden. A missing level manager or missing pop-up data counts as not listed, so
// the caller's flow still goes on.
void PlayerUpgradePopupUI::ShowPopUpIfNeeded(std::function<void()> onComplete) {
    const LevelManager* levels = LevelManager::Instance;
    const auto* data = m_PopupData.Get();
    const bool listed = levels && data &&
                        std::find(data->LevelNumbersToShowAt.begin(), data->LevelNumbersToShowAt.end(), levels->CurrentLevelIndex()) !=
                            data->LevelNumbersToShowAt.end();
    if (!listed) {
        if (onComplete) onComplete();
        return;
    }
    ShowPopUp(std::move(onComplete));
}

// The callback is stored before showing, and it replaces one still pending from an earlier call,
// which is then never run.
void PlayerUpgradePopupUI::ShowPopUp(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    Show();
}

void PlayerUpgradePopupUI::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    // The member is emptied before the call, so the callback runs once, and a callback that opens
    // the pop-up again can store a new one without losing it. After a plain Show it is empty and
    // nothing is called.
    if (auto done = std::exchange(_onComplete, nullptr)) done();
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->MenuClosed(kMenuName);
}

}  // namespace Dorvane::UI
