/*
 * Keeps one message window across scene loads and lets callers show text without holding a
 * reference to it. Awake claims the shared pointer, ShowMsg fills and shows that window, Okay
 * starts hiding it, and the close action waits until hiding completes.
 */
#include "game/ui/AlertWindow.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Dorvane::UI {

AlertWindow* AlertWindow::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.UI.AlertWindow", [] { AlertWindow::Instance = nullptr; }};
}  // namespace

void AlertWindow::Reflect(engine::TypeBuilder<AlertWindow>& t) {
    t.Field("m_TitleText", &AlertWindow::m_TitleText);
    t.Field("m_MsgText", &AlertWindow::m_MsgText);
    t.Field("m_OkayButton", &AlertWindow::m_OkayButton);
}

void AlertWindow::Awake() {
    if (Instance && Instance != this) {
        // The copy leaves before the panel setup and the listener below.
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    Instance = this;
    UIPanel::Awake();
    if (m_OkayButton) m_OkayButton->OnClick.AddListener(Life(), [this] { OnOkayButtonClicked(); });
    GetWorld().DontDestroyOnLoad(GetObject());
}

void AlertWindow::OnDestroy() {
    // A rejected copy is destroyed too and must not clear the surviving window's pointer.
    if (Instance == this) Instance = nullptr;
}

bool AlertWindow::ShowMsg(const std::string& msg, const std::string& title, std::function<void()> onClose) {
    AlertWindow* window = Instance;
    if (!window) {
        engine::log::Error("AlertWindow: no window to show \"{}\"", msg);
        return false;
    }
    if (window->m_MsgText) window->m_MsgText->SetText(msg);
    if (window->m_TitleText) window->m_TitleText->SetText(title);
    // Assigned even when empty, so an earlier message's action cannot run for this one.
    window->_onClose = std::move(onClose);
    window->Show();
    return true;
}

void AlertWindow::OnOkayButtonClicked() {
    // The button sound belongs to the audio manager, which does not exist yet.
    Hide();
}

void AlertWindow::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    if (_onClose) {
        // The action may show a new message, which replaces the stored one.
        auto action = _onClose;
        // Calling the copy keeps the running function alive if a nested ShowMsg assigns _onClose.
        action();
    }
}

}  // namespace Dorvane::UI
