/*
 * Renders a wallet's total as prefix, number and suffix, and keeps the container's width in step.
 * Wallet updates arrive through a subscription held between OnEnable and OnDisable and take the
 * animated path; Start and the prefix or suffix setters take the immediate one. Both paths meet in
 * UpdateTextTo. The animated path is a chain of callbacks, where the pop starts the count and the
 * end of the count starts the settle and the resize. _currentAmount carries the starting number
 * from one count to the next.
 */
#include "game/progression/CurrencyLabelUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/HelperTextAnimation.h"
#include "framework/VibrationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dorvane::Currencies {

using KorvaKit::Utilities::Helper::AnimateNumberForText;

void CurrencyLabelUI::Reflect(engine::TypeBuilder<CurrencyLabelUI>& t) {
    t.Field("m_CurrencyWallet", &CurrencyLabelUI::m_CurrencyWallet)
        .Field("m_CurrencyText", &CurrencyLabelUI::m_CurrencyText)
        .Field("m_AnimateToPosition", &CurrencyLabelUI::m_AnimateToPosition)
        .Field("m_LabelContainer", &CurrencyLabelUI::m_LabelContainer)
        .Field("m_WidthOffset", &CurrencyLabelUI::m_WidthOffset)
        .Field("m_AddCollectionAmount", &CurrencyLabelUI::m_AddCollectionAmount)
        .Field("_currencyTextSuffix", &CurrencyLabelUI::_currencyTextSuffix)
        .Field("_currencyTextPrefix", &CurrencyLabelUI::_currencyTextPrefix);
}

void CurrencyLabelUI::OnEnable() {
    if (!m_CurrencyWallet) return;
    walletUpdate = m_CurrencyWallet->Update.Subscribe([this] { UpdateText(true); });
    // Gives the first count its starting number; without it the first animated update would count
    // up from 0.
    _currentAmount = m_CurrencyWallet->CurrencyInAccount;
}

// Dropping the subscription stops wallet updates from reaching a disabled label.
void CurrencyLabelUI::OnDisable() { walletUpdate.Reset(); }

void CurrencyLabelUI::Start() { UpdateText(false); }

void CurrencyLabelUI::SetCurrencyTextSuffix(std::string suffix) {
    _currencyTextSuffix = std::move(suffix);
    UpdateText(false);
}

void CurrencyLabelUI::SetCurrencyTextPrefix(std::string prefix) {
    _currencyTextPrefix = std::move(prefix);
    UpdateText(false);
}

int CurrencyLabelUI::ShownTotal() const {
    if (!m_CurrencyWallet) return 0;
    // Added in 64 bits and then capped, since a balance near the int limit plus the collection
    // tally could overflow an int.
    const long long total = static_cast<long long>(m_CurrencyWallet->CurrencyInAccount) +
                            (m_AddCollectionAmount ? m_CurrencyWallet->CurrencyInCollection : 0);
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void CurrencyLabelUI::UpdateText(bool animate) { UpdateTextTo(animate, ShownTotal()); }

// Shows the caller's number instead of the wallet's total; the wallet is not changed.
void CurrencyLabelUI::UpdateTextWithNumber(bool animate, int number) { UpdateTextTo(animate, number); }

void CurrencyLabelUI::UpdateTextTo(bool animate, int currentTotal) {
    engine::Text* text = m_CurrencyText.Get();
    if (!text) return;
    if (!animate) {
        text->SetText(_currencyTextPrefix + std::to_string(currentTotal) + _currencyTextSuffix);
        // Runs after SetText because the container is sized from the text's current preferred
        // width.
        UpdateContainerSize(false);
        return;
    }
    KorvaKit::Utilities::VibrationController::PlayLightTrigger();
    engine::Transform& textTransform = text->GetTransform();
    // The callbacks run later, when the text may be gone, so they hold a Ref and test it before
    // use.
    engine::Ref<engine::Text> textRef = m_CurrencyText;
    // Taken now, before the pop. Going from 100 to 150, the text grows to 1.25 in 0.15 s, counts
    // from 100 to 150 in 0.2 s, waits 0.25 s and shrinks back in 0.1 s.
    const int from = _currentAmount;
    engine::DOScale(textTransform, kPopScale, kPopDuration).SetUpdate(true).OnComplete([this, textRef, from, currentTotal] {
        if (!textRef) return;
        AnimateNumberForText(*textRef, from, currentTotal, kCountDuration, true, _currencyTextPrefix, _currencyTextSuffix,
                             [this, textRef, currentTotal] {
                                 if (!textRef) return;
                                 engine::DOScale(textRef->GetTransform(), 1.0f, kSettleDuration).SetDelay(kSettleDelay).SetUpdate(true);
                                 // The width is measured once the final number stands, not for
                                 // each number along the count.
                                 UpdateContainerSize(true);
                                 _currentAmount = currentTotal;
                             })
            .SetUpdate(true)
            .SetLink(Life());
    });
}

void CurrencyLabelUI::UpdateContainerSize(bool animate) {
    engine::RectTransform* container = m_LabelContainer.Get();
    engine::Text* text = m_CurrencyText.Get();
    if (!container || !text) return;
    const float width = text->PreferredWidth() + m_WidthOffset;
    const float current = container->SizeDelta().x;
    // With a current width of 100, a target of 104 is ignored, while 105 is applied because the
    // comparison is strict.
    if (std::fabs(current - width) < kResizeDeadBand) return;
    if (!animate) {
        container->SetSizeDelta({width, container->SizeDelta().y});
        return;
    }
    // Ends the previous resize first, so that two tweens do not pull the width towards different
    // targets.
    _sizeTween.Kill();
    engine::Ref<engine::RectTransform> containerRef = m_LabelContainer;
    _sizeTween = engine::Tweens::To<float>([containerRef] { return containerRef ? containerRef->SizeDelta().x : 0.0f; },
                                           [containerRef](float x) {
                                               // Only the width is driven; the height is read again
                                               // at each step, so a change made to it meanwhile is
                                               // kept.
                                               if (containerRef) containerRef->SetSizeDelta({x, containerRef->SizeDelta().y});
                                           },
                                           width, kResizeDuration)
                     .SetUpdate(true)
                     .SetLink(Life());
}

engine::Vec3 CurrencyLabelUI::GetAnimateToPosition() const {
    if (!m_AnimateToPosition) return engine::Vec3(0.0f);
    engine::Vec3 position = m_AnimateToPosition->GetTransform().Position();
    // Flattens the target to z = 0 and keeps its x and y. Without a target the result is the
    // origin.
    position.z = 0.0f;
    return position;
}

}  // namespace Dorvane::Currencies
