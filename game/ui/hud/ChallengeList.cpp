/*
 * Fills the lines of a challenge list and plays their completion. The group takes over the
 * records, then hands each line its own record, and the address of that record later picks the
 * line to complete. A line is completed either at once or through a tween sequence returned to the
 * caller.
 */
#include "game/ui/hud/ChallengeList.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/VibrationController.h"
#include "game/services/AudioManager.h"
#include "game/ui/hud/HudTweens.h"
#include "game/ui/hud/TextStrikeThroughHelper.h"

namespace Dorvane {

void ChallengeItem::Reflect(engine::TypeBuilder<ChallengeItem>& t) {
    t.Field("m_StarNormal", &ChallengeItem::m_StarNormal);
    t.Field("m_StarComplete", &ChallengeItem::m_StarComplete);
    t.Field("m_ChallengeDetails", &ChallengeItem::m_ChallengeDetails);
    t.Field("m_CompletedTextColor", &ChallengeItem::m_CompletedTextColor);
    t.Field("m_CompleteEffect", &ChallengeItem::m_CompleteEffect);
    t.Field("m_ChallengeCompleteSfx", &ChallengeItem::m_ChallengeCompleteSfx);
}

void ChallengeItem::Initialize(const ChallengeItemData& data) {
    if (m_ChallengeDetails) m_ChallengeDetails->SetText(data.m_Text);
    if (data.m_Completed) SetCompleteStatus(false);
    completed = data.m_Completed;
    // Keeps the address, not a copy, so the record must stay in place for as long as the line may
    // be asked for it.
    challengeData = &data;
}

void ChallengeItem::CompleteAtOnce() {
    if (m_StarNormal) m_StarNormal->GetObject().SetActive(false);
    if (m_StarComplete) m_StarComplete->GetObject().SetActive(true);
    if (m_ChallengeDetails) {
        m_ChallengeDetails->SetStrikethrough(true);
        m_ChallengeDetails->SetColor(m_CompletedTextColor);
    }
    completed = true;
}

// With star and text both set, the sequence runs 0.4 s: 0.3 s of strike, then sound and haptic,
// then 0.1 s in which the star pops up while the text changes colour.
std::optional<engine::Sequence> ChallengeItem::SetCompleteStatus(bool animate) {
    if (!animate) {
        CompleteAtOnce();
        return std::nullopt;
    }
    engine::Sequence sequence = engine::Tweens::Sequence();
    if (m_StarComplete) {
        // Shrunk before it is activated, so the star never shows at full size ahead of its own
        // tween.
        m_StarComplete->GetTransform().SetLocalScale(engine::Vec3(0.0f));
        m_StarComplete->GetObject().SetActive(true);
    }
    if (m_ChallengeDetails) sequence.Append(TextStrikeThroughHelper::DoStrikeThrough(*m_ChallengeDetails, 0.3f));
    sequence.AppendCallback([this] {
        AudioManager::Play(m_ChallengeCompleteSfx, 1.0f);
        KorvaKit::Utilities::VibrationController::PlayMediumTrigger();
    });
    if (m_StarComplete) sequence.Append(engine::DOScale(m_StarComplete->GetTransform(), 1.0f, 0.1f).SetEase(engine::Ease::OutBack));
    if (m_ChallengeDetails) sequence.Join(UI::HudTweens::Colour(*m_ChallengeDetails, m_CompletedTextColor, 0.1f));
    sequence.AppendCallback([this] {
        if (m_StarNormal) m_StarNormal->GetObject().SetActive(false);
        if (m_CompleteEffect) m_CompleteEffect->Play();
    });
    sequence.SetLink(Life());
    // Set when the sequence is built, not when it ends: Completed() is already true while the
    // strike is being drawn.
    completed = true;
    return sequence;
}

void ChallengeGroupUI::Reflect(engine::TypeBuilder<ChallengeGroupUI>& t) {
    t.Field("m_ChallengeItems", &ChallengeGroupUI::m_ChallengeItems);
    t.Field("m_RectTransform", &ChallengeGroupUI::m_RectTransform);
}

void ChallengeGroupUI::Awake() {
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<engine::RectTransform>());
}

void ChallengeGroupUI::Initialize(std::vector<ChallengeItemData> list) {
    // Moved in before the lines are filled, because each line keeps a pointer to an element of
    // this member.
    data = std::move(list);
    if (data.size() > m_ChallengeItems.size())
        engine::log::Warning("ChallengeGroupUI on \"{}\": {} challenges but {} lines; the extra challenges are not shown",
                             GetObject().Path(), data.size(), m_ChallengeItems.size());
    for (std::size_t i = 0; i < m_ChallengeItems.size(); ++i) {
        ChallengeItem* item = m_ChallengeItems[i].Get();
        if (!item) continue;
        const bool shown = i < data.size();
        item->GetObject().SetActive(shown);
        if (shown) item->Initialize(data[i]);
    }
}

engine::Tween ChallengeGroupUI::Show() {
    GetObject().SetActive(true);
    GetTransform().SetLocalScale(engine::Vec3(0.0f));
    return engine::DOScale(GetTransform(), 1.0f, 0.25f);
}

engine::Tween ChallengeGroupUI::Hide() {
    // The object is switched off only once the shrink has finished, otherwise the 0.35 s tween
    // would not be seen.
    return engine::DOScale(GetTransform(), 0.0f, 0.35f).OnComplete([this] { GetObject().SetActive(false); });
}

// An empty result has two meanings: no line shows this record, or the line was completed without
// animation.
std::optional<engine::Sequence> ChallengeGroupUI::CompleteChallenge(const ChallengeItemData& record, bool animate) {
    for (const auto& ref : m_ChallengeItems) {
        ChallengeItem* item = ref.Get();
        // Addresses are compared, not contents, so the caller must pass an element of Data(); an
        // equal copy matches no line.
        if (item && item->ChallengeData() == &record) return item->SetCompleteStatus(animate);
    }
    return std::nullopt;
}

}  // namespace Dorvane
