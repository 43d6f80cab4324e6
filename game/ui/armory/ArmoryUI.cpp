/*
 * Keeps one page of the armory open at a time and leads the player there from the row of class
 * buttons. ArmoryUI works with two values: _currentOpenTab, the index of the open page or -1, and
 * _currentClass, the class the next Show will open. OpenTab changes both, while Hide resets only
 * the index, so the panel comes back on the class it was left on. The button row stores the chosen
 * class first and then shows the armory, either directly or through the bottom bar. Its slides
 * finish later, so their callbacks test their references before use.
 */
#include "game/ui/armory/ArmoryUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponModelDownload.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/armory/WeaponSelectionUI.h"
#include "game/ui/hud/UICameraOverlay.h"
#include "game/ui/armory/WeaponTab.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/LevelSelectionUI.h"

#include <string>

namespace Dorvane {

namespace {
// Opening and closing reports both build their name here, so the two events of one class carry the
// same text.
std::string MenuName(Data::WeaponClass weaponClass) { return "Weapon" + Data::WeaponClassName(weaponClass); }
}  // namespace

void ArmoryUI::TabOpener::Reflect(engine::TypeBuilder<TabOpener>& t) {
    t.Field("WeaponTab", &TabOpener::WeaponTab);
    t.Field("WeaponTabContent", &TabOpener::WeaponTabContent);
}

void ArmoryUI::Reflect(engine::TypeBuilder<ArmoryUI>& t) {
    t.Field("m_WeaponTabs", &ArmoryUI::m_WeaponTabs);
    t.Field("m_WeaponJobKey", &ArmoryUI::m_WeaponJobKey);
}

void ArmoryUI::Awake() {
    UIPanel::Awake();
    // The class headers open their tabs; bound once for the panel's life.
    for (const TabOpener& opener : m_WeaponTabs) {
        Dorvane::WeaponTab* tab = opener.WeaponTab.Get();
        if (!tab || !tab->Button) continue;
        // The class is copied when the listener is bound; a later change to the tab's WeaponClass
        // would not reach this button.
        const Data::WeaponClass weaponClass = tab->WeaponClass;
        tab->Button->OnClick.AddListener(Life(), [this, weaponClass] { OpenTab(weaponClass); });
    }
}

void ArmoryUI::Start() {
    // Only a scene with an interface camera moves the canvas onto it; the menu's other screens draw as overlays.
    if (m_Canvas && UI::UICameraOverlay::Instance()) UI::UICameraOverlay::AddUICameraToCanvas(*m_Canvas);
}

// Reads the class from the open page and not from _currentClass, which keeps its value after the
// panel is hidden.
std::optional<Data::WeaponClass> ArmoryUI::OpenClass() const {
    WeaponTabContent* content = OpenContent();
    if (!content) return std::nullopt;
    return content->WeaponClass;
}

// Returns null for the -1 of a closed panel, for an index past the end and for an entry without a
// page, so callers need a single test.
WeaponTabContent* ArmoryUI::OpenContent() const {
    if (_currentOpenTab < 0 || _currentOpenTab >= static_cast<int>(m_WeaponTabs.size())) return nullptr;
    return m_WeaponTabs[static_cast<std::size_t>(_currentOpenTab)].WeaponTabContent.Get();
}

void ArmoryUI::Show(Data::WeaponClass weaponClass) {
    // Must be set before Show(), which opens whatever class is stored here.
    _currentClass = weaponClass;
    Show();
}

void ArmoryUI::Show() {
    UIPanel::Show();
    // Opening goes through OpenTab as well, so showing the panel also plays the click sound and
    // reports the menu as opened.
    OpenTab(_currentClass);
}

// The list is scrolled only once the panel has finished showing, and only if a page is open and
// has a list.
void ArmoryUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (WeaponTabContent* content = OpenContent())
        if (WeaponSelectionUI* list = content->GetWeaponSelectionUI()) list->ScrollToProperItem();
}

// The page is looked up first because the index is cleared at the end. A second Hide finds no open
// page and so reports no closing.
void ArmoryUI::Hide() {
    WeaponTabContent* content = OpenContent();
    if (content) content->GetObject().SetActive(false);
    UIPanel::Hide();
    if (content) {
        if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->MenuClosed(MenuName(content->WeaponClass));
    }
    _currentOpenTab = -1;
}

// Switches all tabs in one pass: the matching one is shown and the others are hidden. A tab
// matches through its page's class, so an entry without a page has its button set inactive.
void ArmoryUI::OpenTab(Data::WeaponClass weaponClass) {
    AudioManager::ButtonClick();
    auto* analytics = Analytics::AnalyticsController::Instance;
    if (analytics) analytics->MenuOpened(MenuName(weaponClass));
    // The previous page has to be read before the loop, which overwrites _currentOpenTab.
    if (WeaponTabContent* open = OpenContent())
        if (analytics) analytics->MenuClosed(MenuName(open->WeaponClass));
    for (std::size_t i = 0; i < m_WeaponTabs.size(); ++i) {
        const TabOpener& opener = m_WeaponTabs[i];
        WeaponTabContent* content = opener.WeaponTabContent.Get();
        const bool active = content && content->WeaponClass == weaponClass;
        if (opener.WeaponTab) opener.WeaponTab->SetActive(active);
        if (!content) continue;
        if (active) {
            // If the class belongs to the third entry, the index becomes 2 and the pages at 0 and
            // 1 are hidden. Each class should have one page; with two, both would show and the
            // later index would be kept.
            _currentOpenTab = static_cast<int>(i);
            content->Show(true);
            _currentClass = weaponClass;
        } else {
            content->Hide(false);
        }
    }
}

// Can be called repeatedly: a job starts from None or is tried again after Failed, and in any
// other state it is left alone. An unknown label does nothing.
void ArmoryUI::StartDownloadingWeaponBundleIfNeeded() {
    IDownloadJob* job = DownloadJobs::ForLabel(m_WeaponJobKey.key);
    if (!job) return;
    const DownloadJobStatus status = job->Status();
    if (status == DownloadJobStatus::None || status == DownloadJobStatus::Failed) job->StartDownload();
}

void ArmoryOpenButtonsUI::Reflect(engine::TypeBuilder<ArmoryOpenButtonsUI>& t) {
    t.Field("m_WeaponTabOpenButtons", &ArmoryOpenButtonsUI::m_WeaponTabOpenButtons);
    t.Field("m_ArmoryUI", &ArmoryOpenButtonsUI::m_ArmoryUI);
    t.Field("m_LevelSelectionUI", &ArmoryOpenButtonsUI::m_LevelSelectionUI);
    t.Field("m_ShowOnAwake", &ArmoryOpenButtonsUI::m_ShowOnAwake);
    t.Field("m_DontShowBeforeLevel", &ArmoryOpenButtonsUI::m_DontShowBeforeLevel);
    t.Field("m_BottomBarUI", &ArmoryOpenButtonsUI::m_BottomBarUI);
    t.Field("m_BottomBarItemArmory", &ArmoryOpenButtonsUI::m_BottomBarItemArmory);
}

void ArmoryOpenButtonsUI::Awake() {
    UIPanel::Awake();
    // Bound once here rather than on every show, so a tap plays one sound and opens the armory once.
    for (const auto& buttonRef : m_WeaponTabOpenButtons) {
        WeaponTab* button = buttonRef.Get();
        if (!button || !button->Button) continue;
        engine::Ref<WeaponTab> target(button);
        button->Button->OnClick.AddListener(Life(), [this, target] {
            AudioManager::ButtonClick();
            OpenArmory(target.Get());
        });
    }
    // Goes through Show, so the level condition also applies to a row that is set to appear on
    // awake.
    if (m_ShowOnAwake) Show();
}

// Compares completed levels directly: with a limit of 2, the row appears once two are completed.
// The default of 0 lets it appear from the start, even without a LevelManager, when the count is
// 0.
bool ArmoryOpenButtonsUI::LevelReached() const {
    const int completed = LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : 0;
    return completed >= m_DontShowBeforeLevel;
}

void ArmoryOpenButtonsUI::Show() {
    // The tab bar shows its panels on every visit; the row still waits for its level.
    if (!LevelReached()) return;
    UIPanel::Show();
    // The slide switches off each button it has moved, so showing the panel alone would leave the
    // row empty.
    for (const auto& button : m_WeaponTabOpenButtons)
        if (button) button->GetObject().SetActive(true);
    _inputBlocked = false;
}

// Starts the slide and returns; the panel itself is hidden only when the sequence completes. Code
// that calls this must not expect it to be hidden on return.
void ArmoryOpenButtonsUI::Hide() {
    engine::Sequence slides = HideAllButtons();
    engine::Ref<ArmoryOpenButtonsUI> self(this);
    slides.OnComplete([self] {
        if (self) self->UIPanel::Hide();
    });
}

void ArmoryOpenButtonsUI::OpenArmory(WeaponTab* button) {
    // Drops taps while the row is sliding, so a second button cannot replace the class already
    // chosen.
    if (_inputBlocked || !button) return;
    _inputBlocked = true;
    if (m_LevelSelectionUI) m_LevelSelectionUI->Hide();
    const Data::WeaponClass weaponClass = button->WeaponClass;
    engine::Ref<ArmoryOpenButtonsUI> self(this);
    HideAllButtons().OnComplete([self, weaponClass] {
        if (!self) return;
        AudioManager::ButtonClick();
        if (ArmoryUI* armory = self->m_ArmoryUI.Get()) {
            // Stored before either route is taken, because ArmoryUI::Show() takes no class and
            // opens the stored one.
            armory->SetCurrentClass(weaponClass);
            if (self->m_BottomBarUI && self->m_BottomBarItemArmory) self->m_BottomBarUI->SwitchTo(self->m_BottomBarItemArmory.Get());
            else armory->Show();
        }
        self->_inputBlocked = false;
    });
}

// Blocks input and returns one sequence for the whole row, to which callers add what should
// follow. Entries without a button or rect are left out.
engine::Sequence ArmoryOpenButtonsUI::HideAllButtons() {
    _inputBlocked = true;
    engine::Sequence slides = engine::Tweens::Sequence().SetLink(Life()).SetUpdate(true);
    bool first = true;
    for (const auto& buttonRef : m_WeaponTabOpenButtons) {
        WeaponTab* button = buttonRef.Get();
        auto* rect = button ? button->GetObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        // The resting position is kept so the end of the slide can restore it. The next Show then
        // only has to activate the button, and the next slide starts from the same place.
        const engine::Vec2 start = rect->AnchoredPosition();
        engine::Ref<engine::RectTransform> r(rect);
        // The target lies on the other side of zero at twice the distance: a button at x = -100
        // ends at 200, one at 100 ends at -200.
        engine::Tween slide = engine::Tweens::To<float>([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                                                        [r](float x) {
                                                            if (r) r->SetAnchoredX(x);
                                                        },
                                                        -2.0f * start.x, kSlideDuration)
                                  .OnComplete([r, start] {
                                      if (!r) return;
                                      r->SetAnchoredPosition(start);
                                      r->GetObject().SetActive(false);
                                  });
        // The first slide is appended and the rest are joined to it, so they run together and the
        // row takes one kSlideDuration, not one per button.
        if (first) slides.Append(slide);
        else slides.Join(slide);
        first = false;
    }
    return slides;
}

}  // namespace Dorvane
