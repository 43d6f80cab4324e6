#pragma once
// The health-pack button. The stock is saved under "health_pack_count" (3 while nothing is saved). In a
// mission a press heals the player to full and uses a pack; with none left it plays "rv_health_pack",
// which grants 3 and uses one at once. In the main menu a press opens the health-pack offer instead.
// The first mission has no health packs, and the menu shows none until it is done.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"

#include <string>

namespace engine {
class Text;
}
namespace Dorvane {
class ButtonShineEffect;
}
namespace Dorvane::Ads {
class ButtonPlus;
}

namespace Dorvane::UI {

class HealthPackUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(HealthPackUI, KorvaKit::UI::UIPanel)

public:
    static constexpr const char* kHealthPackCountKey = "health_pack_count";
    static constexpr int kDefaultPackCount = 3;
    static constexpr int kPacksPerOffer = 3;
    // At or below this share of health the button starts to shine.
    static constexpr float kLowHealth = 0.4f;
    static constexpr float kPressDebounce = 1.0f;

    engine::Ref<Ads::ButtonPlus> m_HealthPackBtn;
    engine::Ref<engine::Text> m_HealthCountText;
    engine::Ref<ButtonShineEffect> m_ShineEffect;
    float m_PopScaleMultiplier = 1.05f;
    std::string m_ConsumeSound;
    std::string m_PackCollectSound;

    static int StoredPackCount();
    int CurrentPackCount() const { return _currentPackCount; }
    bool IsInMainMenu() const { return _isInMainMenu; }
    bool IsInputBlocked() const { return _inputBlocked; }

    void Show() override;
    void RefreshUI();
    void OnHealthPackClick();
    void GrantHealthPack();

    static void Reflect(engine::TypeBuilder<HealthPackUI>& t);

    void Start() override;

private:
    void OnDamageTaken();
    void PlayPopAnimation(int count);
    void ConsumeHealthPack();

    bool _inputBlocked = false;
    int _currentPackCount = 0;
    bool _isInMainMenu = false;
    engine::Subscription damageTaken;
    engine::SubscriptionSet missionEvents;
    engine::Tween unblock;
};

}  // namespace Dorvane::UI
