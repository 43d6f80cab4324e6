/*
 * Shows one of three marker images according to the progression state, and builds the tween that
 * turns a normal marker into a completed one. Initialize sets the resting look, and Complete
 * either switches images directly or returns a sequence for the caller to use. Failed tints the
 * completed image red and then takes the same path as Complete, without a sound.
 */
#include "game/ui/menu/LevelProgressItem.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AudioManager.h"

namespace Dorvane {

void LevelProgressItem::Reflect(engine::TypeBuilder<LevelProgressItem>& t) {
    t.Field("m_TypeContainer", &LevelProgressItem::m_TypeContainer);
    t.Field("m_TypeImage", &LevelProgressItem::m_TypeImage);
    t.Field("m_Normal", &LevelProgressItem::m_Normal);
    t.Field("m_Current", &LevelProgressItem::m_Current);
    t.Field("m_Completed", &LevelProgressItem::m_Completed);
    t.Field("m_ScaleUp", &LevelProgressItem::m_ScaleUp);
    t.Field("m_ScaleUpDuration", &LevelProgressItem::m_ScaleUpDuration);
    t.Field("m_ScaleDownDelay", &LevelProgressItem::m_ScaleDownDelay);
    t.Field("m_ScaleDownDuration", &LevelProgressItem::m_ScaleDownDuration);
}

namespace {

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->GetObject().SetActive(shown);
}

// Scales uniformly: the x scale stands for all three axes. The image is copied into a local
// reference because the callbacks run after this call has returned, and they do nothing once the
// image is gone.
engine::Tween ScaleTo(const engine::Ref<engine::Image>& image, float to, float duration) {
    engine::Ref<engine::Image> target = image;
    return engine::Tweens::To<float>([target] { return target ? target->GetTransform().LocalScale().x : 1.0f; },
                                     [target](float s) {
                                         if (target) target->GetTransform().SetLocalScale(engine::Vec3(s));
                                     },
                                     to, duration);
}

}  // namespace

void LevelProgressItem::Initialize(ProgressionState progressionState) {
    SetShown(m_Normal, false);
    SetShown(m_Current, false);
    SetShown(m_Completed, false);
    switch (progressionState) {
        case ProgressionState::Normal: SetShown(m_Normal, true); break;
        case ProgressionState::Completed: SetShown(m_Completed, true); break;
        case ProgressionState::Current:
            SetShown(m_Current, true);
            if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
                const engine::Vec2 size = rect->SizeDelta();
                // The size is remembered only while the stored one is practically zero, so
                // repeated calls do not compound the enlargement. A marker 100 wide becomes 125 on
                // the first call and 125 again on the second, not 156.25.
                if (_initialSize.x * _initialSize.x + _initialSize.y * _initialSize.y < 1e-10f) _initialSize = size;
                rect->SetSizeDelta(_initialSize * kCurrentSizeFactor);
            }
            break;
    }
    // The icon's holder is shown only if a sprite is already set, so a caller that assigns the
    // sprite must do it before calling Initialize.
    if (m_TypeContainer) m_TypeContainer->SetActive(m_TypeImage && !m_TypeImage->Sprite().empty());
}

std::optional<engine::Sequence> LevelProgressItem::Complete(bool animate, const std::string& sfx) {
    if (!animate) {
        SetShown(m_Completed, true);
        SetShown(m_Normal, false);
        return std::nullopt;
    }
    // The animation begins from the normal image at scale 1, whichever state the marker was in.
    // With the default timings it lasts 0.15 + 0.1 + 0.2 + 0.1 = 0.55 seconds.
    SetShown(m_Current, false);
    SetShown(m_Normal, true);
    if (m_Normal) m_Normal->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    SetShown(m_Completed, false);

    engine::Ref<engine::Image> completed = m_Completed;
    engine::Ref<engine::Image> normal = m_Normal;
    const float scaleUp = m_ScaleUp;
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.Append(ScaleTo(m_Normal, m_ScaleUp, m_ScaleUpDuration));
    // The completed image appears transparent and at the scale the normal one has just grown to,
    // so the fade covers an image of matching scale. The callback holds copies and references, not
    // this.
    sequence.AppendCallback([completed, sfx, scaleUp] {
        if (!sfx.empty()) AudioManager::Play(sfx, 1.0f);
        if (completed) {
            completed->GetObject().SetActive(true);
            completed->SetAlpha(0.0f);
            completed->GetTransform().SetLocalScale(engine::Vec3(scaleUp));
        }
    });
    sequence.Append(engine::Tweens::To<float>([completed] { return completed ? completed->Alpha() : 0.0f; },
                                              [completed](float a) {
                                                  if (completed) completed->SetAlpha(a);
                                              },
                                              1.0f, 0.1f));
    // The normal image is hidden only after the completed one is fully opaque, so the marker never
    // looks empty between the two.
    sequence.AppendCallback([normal] {
        if (normal) normal->GetObject().SetActive(false);
    });
    sequence.AppendInterval(m_ScaleDownDelay);
    sequence.Append(ScaleTo(m_Completed, 1.0f, m_ScaleDownDuration));
    sequence.SetLink(Life());
    return sequence;
}

std::optional<engine::Sequence> LevelProgressItem::Failed(bool animate) {
    if (m_Completed) {
        engine::Image* red = m_Completed.Get();
        // The first image on the completed marker or below it.
        if (!red) red = m_Completed->GetComponentInChildren<engine::Image>(true);
        // The tint's full opacity does not spoil the animated fade, because Complete's callback
        // sets alpha back to 0 before fading in.
        if (red) red->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    return Complete(animate, {});
}

}  // namespace Dorvane
