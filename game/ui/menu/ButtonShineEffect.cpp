/*
 * Runs a looping tween sequence on one image: the image is put in its start pose, then moved,
 * turned and faded together, left to rest, and sent round again. OnEnable can schedule Play after
 * a delay, and OnDisable cancels both that schedule and the running sequence. Stop ends the loop
 * at once or after the current round, and in both cases the image ends up hidden.
 */
#include "game/ui/menu/ButtonShineEffect.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Dorvane {

void ButtonShineEffect::Reflect(engine::TypeBuilder<ButtonShineEffect>& t) {
    t.Field("m_PlayOnStart", &ButtonShineEffect::m_PlayOnStart);
    t.Field("m_InitialDelay", &ButtonShineEffect::m_InitialDelay);
    t.Field("m_ShineImage", &ButtonShineEffect::m_ShineImage);
    t.Field("m_ShineDuration", &ButtonShineEffect::m_ShineDuration);
    t.Field("m_ShineInterval", &ButtonShineEffect::m_ShineInterval);
    t.Field("m_StartPos", &ButtonShineEffect::m_StartPos);
    t.Field("m_EndPos", &ButtonShineEffect::m_EndPos);
    t.Field("m_MoveEase", &ButtonShineEffect::m_MoveEase);
    t.Field("m_StartRot", &ButtonShineEffect::m_StartRot);
    t.Field("m_EndRot", &ButtonShineEffect::m_EndRot);
    t.Field("m_RotEase", &ButtonShineEffect::m_RotEase);
    t.Field("m_OpacityStart", &ButtonShineEffect::m_OpacityStart);
    t.Field("m_OpacityEnd", &ButtonShineEffect::m_OpacityEnd);
    t.Field("m_OpacityEase", &ButtonShineEffect::m_OpacityEase);
}

void ButtonShineEffect::OnEnable() {
    if (!m_PlayOnStart) return;
    // A start still pending from an earlier enable is dropped first, so at most one delayed Play
    // is ever waiting.
    _delayedPlay.Kill();
    _delayedPlay = engine::Tweens::DelayedCall(m_InitialDelay, [this] { Play(); }).SetLink(Life());
}

void ButtonShineEffect::OnDisable() {
    _delayedPlay.Kill();
    Stop(true);
}

engine::Sequence ButtonShineEffect::Play() {
    // The old sequence goes before the image is looked up, so Play without an image still ends the
    // previous sweep and returns an empty sequence.
    _sequence.Kill();
    engine::Image* image = m_ShineImage.Get();
    if (!image) return {};
    engine::RectTransform* rect = image->GetRectTransform();
    image->GetObject().SetActive(true);
    // The start pose is written before the tweens are built, since the move and the fade read
    // their starting values back from the image.
    if (rect) rect->SetAnchoredPosition(m_StartPos);
    image->SetAlpha(m_OpacityStart);
    image->GetTransform().SetLocalEulerAngles(m_StartRot);

    engine::Ref<engine::Image> shine = m_ShineImage;
    engine::Tween move = engine::Tweens::To<engine::Vec2>(
        [shine] { return shine && shine->GetRectTransform() ? shine->GetRectTransform()->AnchoredPosition() : engine::Vec2(0.0f); },
        [shine](engine::Vec2 p) {
            if (shine && shine->GetRectTransform()) shine->GetRectTransform()->SetAnchoredPosition(p);
        },
        m_EndPos, m_ShineDuration);
    move.SetEase(m_MoveEase);
    // The turn starts from the configured angles, not from the transform, because Euler angles
    // read back from a rotation can come out as a different but equivalent triple.
    engine::Tween turn = engine::Tweens::To<engine::Vec3>([this] { return m_StartRot; },
                                                          [shine](engine::Vec3 e) {
                                                              if (shine) shine->GetTransform().SetLocalEulerAngles(e);
                                                          },
                                                          m_EndRot, m_ShineDuration);
    turn.SetEase(m_RotEase);
    engine::Tween fade = engine::Tweens::To<float>([shine] { return shine ? shine->Alpha() : 0.0f; },
                                                   [shine](float a) {
                                                       if (shine) shine->SetAlpha(a);
                                                   },
                                                   m_OpacityEnd, m_ShineDuration);
    fade.SetEase(m_OpacityEase);
    _sequence = engine::Tweens::Sequence();
    // With a duration of 1 and an interval of 2, the three joined tweens share the first second
    // and a round lasts 3 seconds.
    _sequence.Append(move).Join(turn).Join(fade).AppendInterval(m_ShineInterval);
    // An endless loop does not complete by itself, so this callback serves Stop(false), which lets
    // the last round run out.
    _sequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(this).SetLink(Life()).OnComplete([this] { HideShine(); });
    return _sequence;
}

void ButtonShineEffect::Stop(bool immediate) {
    if (immediate) {
        _sequence.Kill();
        HideShine();
        return;
    }
    // Without an active sequence no completion will come to hide the image, so it is hidden
    // directly.
    if (_sequence.IsActive()) _sequence.StopLoopingAfterCurrent();
    else HideShine();
}

void ButtonShineEffect::HideShine() {
    if (engine::Image* image = m_ShineImage.Get()) image->GetObject().SetActive(false);
}

}  // namespace Dorvane
