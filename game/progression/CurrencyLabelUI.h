#pragma once
// Shows a wallet's balance in a text and animates it whenever the wallet raises Update: a light haptic,
// a pop of the text, a count from the number shown to the balance (thousands shortened) and a settle,
// with the background's width following the text. The animations run on unscaled time, so a paused game
// still shows its counters move.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/progression/Currency.h"

#include <cstdint>
#include <string>

namespace engine {
class RectTransform;
class Text;
class SceneObject;
}  // namespace engine

namespace Dorvane::Currencies {

class CurrencyLabelUI : public engine::Component {
    DORVANE_OBJECT(CurrencyLabelUI, engine::Component)

public:
    static constexpr float kPopScale = 1.25f;
    static constexpr float kPopDuration = 0.15f;
    static constexpr float kCountDuration = 0.2f;
    static constexpr float kSettleDelay = 0.25f;
    static constexpr float kSettleDuration = 0.1f;
    static constexpr float kResizeDuration = 0.1f;
    // Width changes smaller than this are left alone.
    static constexpr float kResizeDeadBand = 5.0f;

    engine::Ref<Currency> m_CurrencyWallet;
    engine::Ref<engine::Text> m_CurrencyText;
    engine::Ref<engine::SceneObject> m_AnimateToPosition;  // where effects fly to the label
    engine::Ref<engine::RectTransform> m_LabelContainer;
    float m_WidthOffset = 0.0f;
    bool m_AddCollectionAmount = false;

    const std::string& CurrencyTextSuffix() const { return _currencyTextSuffix; }
    const std::string& CurrencyTextPrefix() const { return _currencyTextPrefix; }
    // Either re-renders the label at once, without animation.
    void SetCurrencyTextSuffix(std::string suffix);
    void SetCurrencyTextPrefix(std::string prefix);
    // The number the label shows (or is counting to, once its count ends).
    int CurrentAmount() const { return _currentAmount; }

    void UpdateText(bool animate);
    void UpdateTextWithNumber(bool animate, int number);
    void UpdateTextTo(bool animate, int currentTotal);
    void UpdateContainerSize(bool animate);
    engine::Vec3 GetAnimateToPosition() const;

    static void Reflect(engine::TypeBuilder<CurrencyLabelUI>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int ShownTotal() const;

    std::string _currencyTextSuffix;
    std::string _currencyTextPrefix;
    std::int32_t _currentAmount = 0;
    engine::Tween _sizeTween;
    engine::Subscription walletUpdate;
};

}  // namespace Dorvane::Currencies
