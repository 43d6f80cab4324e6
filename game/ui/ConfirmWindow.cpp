/*
 * Asks one question at a time through a single persistent window. ShowWindow stores the two
 * actions and the texts on the instance, replacing those of an earlier question, and shows it; a
 * button click then runs the stored action and hides the window. Awake must have run first, since
 * it publishes the instance and connects the buttons.
 */
#include "game/ui/ConfirmWindow.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Dorvane {

ConfirmWindow* ConfirmWindow::_instance = nullptr;

namespace {
void SetButtonLabel(engine::Button* button, const std::string& label) {
    if (!button) return;
    if (auto* text = button->GetObject().GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}
}  // namespace

void ConfirmWindow::Reflect(engine::TypeBuilder<ConfirmWindow>& t) {
    t.Field("m_OkayButton", &ConfirmWindow::m_OkayButton);
    t.Field("m_CancelButton", &ConfirmWindow::m_CancelButton);
    t.Field("m_ConfirmText", &ConfirmWindow::m_ConfirmText);
}

void ConfirmWindow::Awake() {
    engine::RegisterStaticReset("Dorvane.ConfirmWindow", [] { _instance = nullptr; });
    if (_instance && _instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    _instance = this;
    // Runs after the duplicate check, so a rejected copy never reaches the base set-up or adds
    // listeners.
    UIPanel::Awake();
    if (m_OkayButton) m_OkayButton->OnClick.AddListener(Life(), [this] { OnOkayButtonClicked(); });
    if (m_CancelButton) m_CancelButton->OnClick.AddListener(Life(), [this] { OnCancelButtonClicked(); });
    Hide();
    GetWorld().DontDestroyOnLoad(GetObject());
}

void ConfirmWindow::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool ConfirmWindow::ShowWindow(const std::string& msg, std::function<void()> onOkay, std::function<void()> onCancel,
                               const std::string& okayText, const std::string& cancelText) {
    ConfirmWindow* window = _instance;
    if (!window) {
        engine::log::Error("ConfirmWindow: no window to ask \"{}\"", msg);
        return false;
    }
    // Text, actions and labels are replaced before Show, so the window does not appear with the
    // last question's content.
    if (window->m_ConfirmText) window->m_ConfirmText->SetText(msg);
    window->_okayBtnAction = std::move(onOkay);
    window->_cancelBtnAction = std::move(onCancel);
    SetButtonLabel(window->m_OkayButton.Get(), okayText);
    SetButtonLabel(window->m_CancelButton.Get(), cancelText);
    window->Show();
    return true;
}

void ConfirmWindow::OnOkayButtonClicked() {
    // An empty action is skipped and the window still hides. The local copy keeps the running
    // function alive if it assigns a new one to the member.
    if (auto action = _okayBtnAction) action();
    Hide();
}

void ConfirmWindow::OnCancelButtonClicked() {
    if (auto action = _cancelBtnAction) action();
    Hide();
}

}  // namespace Dorvane
