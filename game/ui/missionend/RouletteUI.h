#pragma once
// The reward roulette, the mission-complete screen's last step before the payout: a needle swings over
// a dial of multiplier segments on unscaled time. Claim (a rewarded advertisement, "rv_roulette") stops
// it, and when the advertisement succeeds both counters are multiplied by the segment under the needle
// and the screen collects them; a failed advertisement gives the needle back. No thanks comes in after a
// delay and collects the counters as they are, behind the "int_level_end" interstitial.
//
// The segment comes from the boundary list itself (the last boundary at or below the needle), so the
// labels, boundaries and multipliers can never disagree with a stale lookup curve; lists of different
// lengths are reported and only their common part is used.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane {
class RewardPanel;
}

namespace Dorvane::UI {

class MissionCompleteUI;

class RouletteUI : public engine::Component {
    DORVANE_OBJECT(RouletteUI, engine::Component)

public:
    engine::Ref<engine::RectTransform> m_RoulettePointer;
    engine::AnimationCurve m_PointerEase;
    engine::Ref<engine::SceneObject> m_RouletteDial;
    float m_RouletteDuration = 1.0f;
    engine::Ref<Ads::ButtonPlus> m_ShowButtonPlus;
    engine::Ref<Ads::ButtonPlus> m_NoThanksButton;
    std::vector<engine::Ref<engine::RectTransform>> m_MultiplierTextList;
    std::vector<float> m_AnglesToMonitor;
    float m_NoThanksButtonInterval = 1.5f;
    engine::Ref<MissionCompleteUI> m_MissionCompleteUI;
    engine::Ref<engine::Text> m_RewardText;
    std::vector<engine::Ref<RewardPanel>> m_RewardPanels;
    std::vector<float> m_MultiplierValues;
    // The editor's angle-to-segment lookup, kept with the content; the segment is read from the boundaries.
    engine::AnimationCurve m_IndexCurve;

    static void Reflect(engine::TypeBuilder<RouletteUI>& t);
    void Start() override;

    engine::Tween Show();
    void StartRoulette();
    void OnPointerMoveUpdate();
    int GetMultiplierIndex() const;
    float GetMultiplierValue() const;
    float GetCurrentPointerRotation() const;
    void OnGetRewardClicked();
    void OnRouletteAdSuccess();
    void OnRouletteAdFailed();
    void OnNoThanksButtonClicked();
    void OnNoThanks();
    // Authoring: the staircase lookup curve from the boundaries.
    void GenerateCurve();

    // The segment of an angle over ascending boundaries: 0 below the first, i from boundary i on.
    static int SegmentOf(const std::vector<float>& boundaries, float angle);
    // "2x", "1.5x".
    static std::string MultiplierLabel(float multiplier);

    bool InputBlocked() const { return _inputBlocked; }
    int CurrentIndex() const { return _currentIndex; }
    int RequestedIndex() const { return _requestedIndex; }
    const engine::Sequence& Needle() const { return _rouletteSequence; }

private:
    engine::Transform* Label(int index) const;
    // How many segments the three parallel lists agree on.
    std::size_t SegmentCount() const;
    void PulseLabel(int index);
    void StopPulse(int index);

    engine::Sequence _rouletteSequence;
    engine::Tween _pulse;
    int _currentIndex = 0;
    int _previousIndex = 0;
    int _requestedIndex = 0;
    bool _inputBlocked = false;
};

}  // namespace Dorvane::UI
