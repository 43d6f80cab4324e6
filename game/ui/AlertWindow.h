#pragma once
// The message window with one Okay button that lives over every scene. One instance; a later copy
// destroys its object at once. ShowMsg fills it and shows it; the close action runs once the window has
// finished hiding.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"

#include <functional>
#include <string>

namespace Dorvane::UI {

class AlertWindow : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(AlertWindow, KorvaKit::UI::UIPanel)

public:
    static AlertWindow* Instance;

    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_MsgText;
    engine::Ref<engine::Button> m_OkayButton;

    // False (logged) when no window exists.
    static bool ShowMsg(const std::string& msg, const std::string& title, std::function<void()> onClose = {});
    void OnOkayButtonClicked();

    void Awake() override;
    void OnHideCompleted() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AlertWindow>& t);

private:
    std::function<void()> _onClose;
};

}  // namespace Dorvane::UI
