/*
 * Runs the multiplier roulette from its reveal to the hand-over to the mission-complete screen.
 * Show scales the panel in, starts the needle and brings in the No thanks button later; while the
 * needle swings, each tween update works out the segment under it and enlarges that segment's
 * label. Claim pauses the needle, so the segment read at the press is the one paid when the
 * advertisement succeeds. Both buttons share one input lock, which is released by a failed
 * rewarded advertisement or by the next Show. Either way out ends in the mission-complete screen's
 * OnNextButtonClicked.
 */
#include "game/ui/missionend/RouletteUI.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/HelperText.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/missionend/MissionCompleteUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dorvane::UI {

namespace {
constexpr float kShowDuration = 0.25f;
constexpr float kLabelScaleDuration = 0.1f;
constexpr float kLabelSelected = 1.5f;
constexpr float kLabelPulse = 1.8f;
constexpr float kLabelPulseDuration = 0.2f;
constexpr float kNoThanksFade = 0.25f;

// The object's own text wins over one on a child, so a label can be the text itself or a holder
// around it.
engine::Text* TextIn(engine::SceneObject& object) {
    if (auto* text = object.GetComponent<engine::Text>()) return text;
    return object.GetComponentInChildren<engine::Text>(true);
}
}  // namespace

void RouletteUI::Reflect(engine::TypeBuilder<RouletteUI>& t) {
    t.Field("m_RoulettePointer", &RouletteUI::m_RoulettePointer)
        .Field("m_PointerEase", &RouletteUI::m_PointerEase)
        .Field("m_RouletteDial", &RouletteUI::m_RouletteDial)
        .Field("m_RouletteDuration", &RouletteUI::m_RouletteDuration)
        .Field("m_ShowButtonPlus", &RouletteUI::m_ShowButtonPlus)
        .Field("m_NoThanksButton", &RouletteUI::m_NoThanksButton)
        .Field("m_MultiplierTextList", &RouletteUI::m_MultiplierTextList)
        .Field("m_AnglesToMonitor", &RouletteUI::m_AnglesToMonitor)
        .Field("m_NoThanksButtonInterval", &RouletteUI::m_NoThanksButtonInterval)
        .Field("m_MissionCompleteUI", &RouletteUI::m_MissionCompleteUI)
        .Field("m_RewardText", &RouletteUI::m_RewardText)
        .Field("m_RewardPanels", &RouletteUI::m_RewardPanels)
        .Field("m_MultiplierValues", &RouletteUI::m_MultiplierValues)
        .Field("m_IndexCurve", &RouletteUI::m_IndexCurve);
}

std::string RouletteUI::MultiplierLabel(float multiplier) { return KorvaKit::Utilities::Helper::ShortestFloatText(multiplier) + "x"; }

// The shortest list decides: with 5 boundaries, 5 multipliers and 4 labels, only segments 0 to 3
// can be chosen. An index below this count is valid in all three lists.
std::size_t RouletteUI::SegmentCount() const {
    return std::min({m_AnglesToMonitor.size(), m_MultiplierValues.size(), m_MultiplierTextList.size()});
}

void RouletteUI::Start() {
    if (m_NoThanksButton) m_NoThanksButton->OnClick.AddListener(Life(), [this] { OnNoThanksButtonClicked(); });
    if (m_ShowButtonPlus) m_ShowButtonPlus->OnClick.AddListener(Life(), [this] { OnGetRewardClicked(); });
    if (m_MultiplierValues.size() != m_AnglesToMonitor.size() || m_MultiplierTextList.size() != m_AnglesToMonitor.size())
        engine::log::Error("{}: RouletteUI lists differ in length (m_AnglesToMonitor {}, m_MultiplierValues {}, m_MultiplierTextList {}); "
                           "only the first {} segments are used",
                           GetObject().Path(), m_AnglesToMonitor.size(), m_MultiplierValues.size(), m_MultiplierTextList.size(), SegmentCount());
    // A label without a multiplier keeps its authored text, and an empty slot or one with no text
    // is passed over.
    for (std::size_t i = 0; i < m_MultiplierTextList.size() && i < m_MultiplierValues.size(); ++i)
        if (m_MultiplierTextList[i])
            if (engine::Text* text = TextIn(m_MultiplierTextList[i]->GetObject())) text->SetText(MultiplierLabel(m_MultiplierValues[i]));
}

engine::Tween RouletteUI::Show() {
    // The lock is still set after a finished Claim or No thanks, so showing the panel again has to
    // open it.
    _inputBlocked = false;
    GetObject().SetActive(true);
    // The target scale is read before the panel is shrunk to zero. A panel already at zero grows
    // to 1, since otherwise it would animate from zero to zero and stay invisible.
    const engine::Vec3 scale = GetTransform().LocalScale() == engine::Vec3(0.0f) ? engine::Vec3(1.0f) : GetTransform().LocalScale();
    GetTransform().SetLocalScale(engine::Vec3(0.0f));
    if (m_ShowButtonPlus) m_ShowButtonPlus->ButtonShown(Ads::AdIds::rv_roulette);
    if (m_RewardText) m_RewardText->SetText("Claim");
    if (Ads::ButtonPlus* noThanks = m_NoThanksButton.Get()) {
        noThanks->GetObject().SetActive(false);
        if (engine::Text* text = TextIn(noThanks->GetObject())) text->SetAlpha(0.0f);
    }
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    sequence.Append(engine::DOScale(GetTransform(), scale, kShowDuration));
    sequence.AppendCallback([this] { StartRoulette(); });
    // The wait counts from the end of the scale-in: with the default 1.5 s, No thanks becomes
    // active 1.75 s after the sequence starts. The returned tween covers that wait but not the
    // fade, which runs on its own.
    sequence.AppendInterval(m_NoThanksButtonInterval);
    sequence.AppendCallback([this] {
        Ads::ButtonPlus* noThanks = m_NoThanksButton.Get();
        if (!noThanks) return;
        noThanks->GetObject().SetActive(true);
        if (engine::Text* text = TextIn(noThanks->GetObject())) {
            // The fade belongs to the text's object rather than to this panel, so the accessors
            // check the reference and the tween is linked to that object's life.
            engine::Ref<engine::Text> label(text);
            engine::Tweens::To<float>([label] { return label ? label->Alpha() : 1.0f; },
                                      [label](float a) {
                                          if (label) label->SetAlpha(a);
                                      },
                                      1.0f, kNoThanksFade)
                .SetLink(text->GetObject().Life());
        }
    });
    return sequence;
}

void RouletteUI::StartRoulette() {
    if (m_RouletteDial) m_RouletteDial->SetActive(true);
    engine::RectTransform* pointer = m_RoulettePointer.Get();
    if (!pointer || m_AnglesToMonitor.empty()) return;
    // The last boundary sets the swing on both sides: with 60 as the last entry the needle runs
    // from 60 to -60 and back. It starts at the positive end, where the second leg also finishes,
    // so the loop repeats without a jump.
    const float amplitude = m_AnglesToMonitor.back();
    engine::Transform& needle = pointer->GetTransform();
    needle.SetLocalEulerAngles({0.0f, 0.0f, amplitude});
    // A swing left over from an earlier call would fight the new one over the same needle.
    _rouletteSequence.Kill();
    _rouletteSequence = engine::Tweens::Sequence();
    _rouletteSequence.Append(engine::DOLocalRotate(needle, {0.0f, 0.0f, -amplitude}, m_RouletteDuration).SetEase(engine::Ease::Linear));
    _rouletteSequence.Append(engine::DOLocalRotate(needle, {0.0f, 0.0f, amplitude}, m_RouletteDuration).SetEase(engine::Ease::Linear));
    // Both legs are linear, so this curve alone shapes the motion, and it spans the whole
    // out-and-back cycle of twice m_RouletteDuration. The curve is captured by value, so later
    // edits to the field don't reach a running swing.
    if (!m_PointerEase.Keys().empty()) {
        engine::AnimationCurve curve = m_PointerEase;
        _rouletteSequence.SetEase(engine::EaseCurve([curve](float t) { return curve.Evaluate(t); }));
    }
    _rouletteSequence.SetUpdate(true).SetLoops(-1).SetLink(Life()).OnUpdate([this] { OnPointerMoveUpdate(); });
}

float RouletteUI::GetCurrentPointerRotation() const {
    if (!m_RoulettePointer) return 0.0f;
    float z = m_RoulettePointer->GetTransform().LocalEulerAngles().z;
    // Folds the angle into the range above -180 up to 180, the signed form the boundaries are
    // compared in: 330 becomes -30, -350 becomes 10, and -180 becomes 180.
    z = std::fmod(z, 360.0f);
    if (z > 180.0f) z -= 360.0f;
    if (z <= -180.0f) z += 360.0f;
    // The rotation comes back through a quaternion: a needle set on a boundary reads on it, not a hair below.
    return std::round(z * 1000.0f) / 1000.0f;
}

// The last match wins, which is why the boundaries must ascend. Over {-60, -20, 20}, an angle of 5
// passes the first two and gives 1, 20 gives 2, and -75 passes none and stays at 0.
int RouletteUI::SegmentOf(const std::vector<float>& boundaries, float angle) {
    int index = 0;
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        if (angle >= boundaries[i]) index = static_cast<int>(i);
    return index;
}

int RouletteUI::GetMultiplierIndex() const {
    const std::size_t count = SegmentCount();
    if (count == 0) return 0;
    // Cutting the boundaries to the common count keeps the result inside the multiplier and label
    // lists.
    const std::vector<float> boundaries(m_AnglesToMonitor.begin(), m_AnglesToMonitor.begin() + static_cast<std::ptrdiff_t>(count));
    return SegmentOf(boundaries, GetCurrentPointerRotation());
}

float RouletteUI::GetMultiplierValue() const {
    // With no usable segment the multiplier is 1, which leaves the rewards as they are; it also
    // keeps the lookup below off an empty list.
    if (SegmentCount() == 0) return 1.0f;
    return m_MultiplierValues[static_cast<std::size_t>(GetMultiplierIndex())];
}

engine::Transform* RouletteUI::Label(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_MultiplierTextList.size()) return nullptr;
    engine::RectTransform* rect = m_MultiplierTextList[static_cast<std::size_t>(index)].Get();
    return rect ? &rect->GetTransform() : nullptr;
}

void RouletteUI::OnPointerMoveUpdate() {
    _currentIndex = GetMultiplierIndex();
    // Tweens start only when the needle crosses into another segment; without this check every
    // update would start new ones on the same labels.
    if (_currentIndex == _previousIndex) return;
    if (engine::Transform* previous = Label(_previousIndex)) engine::DOScale(*previous, 1.0f, kLabelScaleDuration).SetUpdate(true).SetLink(Life());
    if (engine::Transform* current = Label(_currentIndex)) engine::DOScale(*current, kLabelSelected, kLabelScaleDuration).SetUpdate(true).SetLink(Life());
    _previousIndex = _currentIndex;
}

// One pulse exists at a time. The yoyo runs between the label's scale at the start and 1.8, so a
// label at 1.5 swings out and back in 0.4 s until it is killed.
void RouletteUI::PulseLabel(int index) {
    _pulse.Kill();
    if (engine::Transform* label = Label(index))
        _pulse = engine::DOScale(*label, kLabelPulse, kLabelPulseDuration).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true).SetLink(Life());
}

void RouletteUI::StopPulse(int index) {
    _pulse.Kill();
    // The pulse must be killed first, or its next step would overwrite the reset scale.
    if (engine::Transform* label = Label(index)) label->SetLocalScale(engine::Vec3(1.0f));
}

void RouletteUI::OnGetRewardClicked() {
    if (_inputBlocked) return;
    _inputBlocked = true;
    AudioManager::ButtonClick();
    // Paused rather than killed, because a failed advertisement restarts this same sequence. The
    // needle must also hold still, since OnRouletteAdSuccess reads its angle again to find the
    // multiplier.
    if (_rouletteSequence.IsActive()) _rouletteSequence.Pause();
    _currentIndex = _requestedIndex = GetMultiplierIndex();
    PulseLabel(_requestedIndex);
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_ShowButtonPlus && m_ShowButtonPlus->IsAdButton() && ads) {
        // The advertisement may answer after this component is gone, so the callbacks check the
        // watch before they touch it.
        engine::LifeWatch life = Life();
        ads->ShowRewardAd(Ads::AdIds::rv_roulette, [this, life] {
            if (life.Alive()) OnRouletteAdSuccess();
        }, [this, life] {
            if (life.Alive()) OnRouletteAdFailed();
        });
    } else {
        // When the button is not an advertisement button, or there is no advertisement manager,
        // the multiplied reward is given at once.
        OnRouletteAdSuccess();
    }
}

void RouletteUI::OnRouletteAdSuccess() {
    const float multiplier = GetMultiplierValue();
    // The panels are multiplied before the screen moves on, so that it collects the raised
    // amounts.
    for (const engine::Ref<RewardPanel>& panel : m_RewardPanels)
        if (panel) panel->MultiplyReward(multiplier);
    if (m_MissionCompleteUI) m_MissionCompleteUI->OnNextButtonClicked();
}

void RouletteUI::OnRouletteAdFailed() {
    _inputBlocked = false;
    // Restart sends the needle back to the start of its swing instead of resuming where it
    // stopped.
    if (_rouletteSequence.IsActive()) _rouletteSequence.Restart();
    StopPulse(_requestedIndex);
}

void RouletteUI::OnNoThanksButtonClicked() {
    if (_inputBlocked) return;
    _inputBlocked = true;
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_NoThanksButton && m_NoThanksButton->IsAdButton() && ads) {
        engine::LifeWatch life = Life();
        ads->ShowInterstitialAd(Ads::AdIds::int_level_end, [this, life] {
            if (life.Alive()) OnNoThanks();
        });
    } else {
        // Without an advertisement to show, the screen moves on directly.
        OnNoThanks();
    }
}

void RouletteUI::OnNoThanks() {
    if (_rouletteSequence.IsActive() && _rouletteSequence.IsPlaying()) _rouletteSequence.Kill();
    if (m_MissionCompleteUI) m_MissionCompleteUI->OnNextButtonClicked();
}

void RouletteUI::GenerateCurve() {
    std::vector<engine::Keyframe> keys;
    // Infinite tangents make each key a step: the value stays at i from boundary i until the next
    // boundary, with no blending between segment numbers.
    const float step = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < m_AnglesToMonitor.size(); ++i)
        keys.push_back({m_AnglesToMonitor[i], static_cast<float>(i), step, step});
    m_IndexCurve = engine::AnimationCurve(std::move(keys));
}

}  // namespace Dorvane::UI
