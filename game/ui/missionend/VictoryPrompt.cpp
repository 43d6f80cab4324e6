/*
 * Animates the victory banner through three separate steps, each returned as a tween for the
 * caller to play in order. Show activates the object and pops it in, MoveUp shifts it after a
 * delay, and Hide shrinks it to nothing and deactivates it.
 */
#include "game/ui/missionend/VictoryPrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/VibrationController.h"
#include "game/services/AudioManager.h"

namespace Dorvane {

void VictoryPrompt::Reflect(engine::TypeBuilder<VictoryPrompt>& t) {
    t.Field("m_Start", &VictoryPrompt::m_Start)
        .Field("m_MoveUp", &VictoryPrompt::m_MoveUp)
        .Field("m_DelayBeforeMoveUp", &VictoryPrompt::m_DelayBeforeMoveUp)
        .Field("m_HideDuration", &VictoryPrompt::m_HideDuration)
        .Field("m_HideEase", &VictoryPrompt::m_HideEase)
        .Field("m_VictorySFX", &VictoryPrompt::m_VictorySFX);
}

engine::RectTransform* VictoryPrompt::RectTransform() {
    if (!_rectTransform) _rectTransform.Reset(GetObject().GetComponent<engine::RectTransform>());
    return _rectTransform.Get();
}

engine::Tween VictoryPrompt::Show() {
    // Drops the cached reference so that the lookup below fetches the component afresh.
    _rectTransform.Reset(nullptr);
    GetObject().SetActive(true);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    if (engine::RectTransform* rect = RectTransform()) m_Start.Snap(*rect);
    // Comes after the snap, so the pop starts from zero whatever scale the start layout left.
    GetTransform().SetLocalScale(engine::Vec3(0.0f));
    sequence.Append(engine::DOScale(GetTransform(), m_Start.m_Scale, m_Start.m_Duration).SetEase(m_Start.m_Ease));
    const std::string sound = m_VictorySFX;
    // The sound and haptic come once the banner has reached full size. The name is copied, so the
    // callback needs nothing from this component.
    sequence.AppendCallback([sound] {
        if (!sound.empty()) AudioManager::Play(sound, 1.0f);
        KorvaKit::Utilities::VibrationController::PlaySuccess(true);
    });
    return sequence;
}

engine::Tween VictoryPrompt::MoveUp() {
    engine::RectTransform* rect = RectTransform();
    // With nothing to move, the delay is still returned, so a caller's sequence keeps its pause.
    if (!rect) return engine::Tweens::Sequence().AppendInterval(m_DelayBeforeMoveUp);
    engine::Sequence move = m_MoveUp.Animate(*rect);
    move.SetDelay(m_DelayBeforeMoveUp);
    return move;
}

engine::Tween VictoryPrompt::Hide() {
    engine::Ref<engine::SceneObject> object(&GetObject());
    return engine::DOScale(GetTransform(), 0.0f, m_HideDuration).SetEase(m_HideEase).SetLink(Life()).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}

}  // namespace Dorvane
