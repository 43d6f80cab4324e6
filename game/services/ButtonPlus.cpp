/*
 * Drives an offer button from one countdown that serves both as the lock after a click and as the
 * interval between refreshes. Update lowers it and, at zero, restarts it and calls Refresh, which
 * restores the ad marks and makes the button clickable. DisableUntilNextRefresh halts that cycle
 * until ButtonShown or ChangeCategory resumes it.
 */
#include "game/services/ButtonPlus.h"

#include "engine/core/World.h"
#include "game/services/AnalyticsController.h"

namespace Dorvane::Ads {

namespace {
void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}
}  // namespace

void ButtonPlus::Reflect(engine::TypeBuilder<ButtonPlus>& t) {
    t.Field("m_AdCategory", &ButtonPlus::m_AdCategory)
        .Field("m_AdVisuals", &ButtonPlus::m_AdVisuals)
        .Field("m_LoadingVisual", &ButtonPlus::m_LoadingVisual)
        .Field("m_UpdateFrequency", &ButtonPlus::m_UpdateFrequency)
        .Field("m_LocalButton", &ButtonPlus::m_LocalButton);
}

void ButtonPlus::Awake() {
    if (!m_LocalButton) m_LocalButton = engine::Ref<engine::Button>(GetObject().GetComponent<engine::Button>());
    if (m_LocalButton) m_LocalButton->OnClick.AddListener(Life(), [this] { HandleClick(); });
}

void ButtonPlus::HandleClick() {
    SetActive(m_AdVisuals, false);
    SetActive(m_LoadingVisual, true);
    // Locking comes before OnClick, so a listener can still replace this lock with a longer one or
    // call DisableUntilNextRefresh without being overwritten.
    LockButtonFor(m_UpdateFrequency);
    OnClick.Invoke();
}

void ButtonPlus::Update() {
    if (_isRefreshDisabled) return;
    _currentPassedTime -= GetWorld().GetTime().UnscaledDeltaTime();
    // The countdown starts at 0, so the first active Update normally refreshes at once.
    if (_currentPassedTime > 0.0f) return;
    _currentPassedTime = m_UpdateFrequency;
    Refresh();
}

void ButtonPlus::Refresh() {
    SetActive(m_AdVisuals, IsAdButton());
    SetActive(m_LoadingVisual, false);
    ChangeInteractable(true);
}

void ButtonPlus::ButtonShown(AdIds placementId) {
    // The countdown is left as it stands, so the button becomes clickable once the remaining time
    // has run out.
    _isRefreshDisabled = false;
    if (IsAdButton() && Analytics::AnalyticsController::Instance)
        Analytics::AnalyticsController::Instance->RewardAdSuggested(std::string(AdIdName(placementId)));
}

void ButtonPlus::ChangeCategory(AdCategory category) {
    m_AdCategory = category;
    // Refresh also unlocks the button, so changing the category ends a running lock.
    Refresh();
    _currentPassedTime = m_UpdateFrequency;
    _isRefreshDisabled = false;
}

void ButtonPlus::LockButtonFor(float seconds) {
    ChangeInteractable(false);
    _currentPassedTime = seconds;
}

void ButtonPlus::ChangeInteractable(bool flag) {
    if (m_LocalButton) m_LocalButton->SetInteractable(flag);
}

void ButtonPlus::DisableUntilNextRefresh() {
    ChangeInteractable(false);
    _isRefreshDisabled = true;
}

}  // namespace Dorvane::Ads
