#pragma once
// The question window with an Okay and a Cancel button that lives over every scene. One instance; a
// later copy destroys its object at once. Each button runs its action first, then hides the window.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"

#include <functional>
#include <string>

namespace Dorvane {

class ConfirmWindow : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(ConfirmWindow, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Button> m_OkayButton;
    engine::Ref<engine::Button> m_CancelButton;
    engine::Ref<engine::Text> m_ConfirmText;

    static ConfirmWindow* Instance() { return _instance; }
    // False (logged) when no window exists.
    static bool ShowWindow(const std::string& msg, std::function<void()> onOkay, std::function<void()> onCancel,
                           const std::string& okayText, const std::string& cancelText);
    void OnOkayButtonClicked();
    void OnCancelButtonClicked();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ConfirmWindow>& t);

private:
    static ConfirmWindow* _instance;
    std::function<void()> _okayBtnAction;
    std::function<void()> _cancelBtnAction;
};

}  // namespace Dorvane
