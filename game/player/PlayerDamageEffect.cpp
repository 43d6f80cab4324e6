/*
 * Turns hits reported by PlayerHealth into one tween sequence on the overlay, with the vignette
 * running beside it as separate tweens. Those are not stored in a member and are reached only
 * through the shared VignetteTarget, so each new vignette tween must be given that target.
 * _canKillSequence decides whether a hit during a flash is absorbed or starts a new one, and an
 * end of scoping replaces the rest of the flash with a slower fade.
 */
#include "game/player/PlayerDamageEffect.h"

#include "engine/base/Log.h"
#include "engine/camera/CameraShaker.h"
#include "game/player/CameraShakeController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerHealth.h"
#include "game/player/kit/Character.h"
#include "game/characters/CharacterSounds.h"

namespace Dorvane::Characters::Behaviours::Player {

namespace {

engine::Tween FadeAlpha(engine::CanvasGroup& group, float to, float duration) {
    // The callbacks hold a Ref and test it at each step, so a group that has gone reads as 0 and
    // is not written to.
    engine::Ref<engine::CanvasGroup> ref(&group);
    return engine::Tweens::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                     [ref](float a) {
                                         if (ref) ref->SetAlpha(a);
                                     },
                                     to, duration)
        .SetLink(group.Life());
}

engine::Tween FadeImage(engine::Image& image, float to, float duration) {
    engine::Ref<engine::Image> ref(&image);
    return engine::Tweens::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                     [ref](float a) {
                                         if (ref) ref->SetAlpha(a);
                                     },
                                     to, duration)
        .SetLink(image.Life());
}

engine::Tween Fill(engine::Image& image, float to, float duration) {
    engine::Ref<engine::Image> ref(&image);
    return engine::Tweens::To<float>([ref] { return ref ? ref->FillAmount() : 0.0f; },
                                     [ref](float a) {
                                         if (ref) ref->SetFillAmount(a);
                                     },
                                     to, duration)
        .SetLink(image.Life());
}

}  // namespace

void PlayerDamageEffect::Reflect(engine::TypeBuilder<PlayerDamageEffect>& t) {
    t.Field("m_CanvasGroup", &PlayerDamageEffect::m_CanvasGroup);
    t.Field("m_InnerImage", &PlayerDamageEffect::m_InnerImage);
    t.Field("m_CriticalHealthPercentage", &PlayerDamageEffect::m_CriticalHealthPercentage);
    t.Field("m_CriticalAlphaRange", &PlayerDamageEffect::m_CriticalAlphaRange);
    t.Field("m_DamageEffect", &PlayerDamageEffect::m_DamageEffect);
    t.Field("m_HitSFX", &PlayerDamageEffect::m_HitSFX);
    t.Field("m_ShakeAmplitude", &PlayerDamageEffect::m_ShakeAmplitude);
    t.Field("m_ShakeRoughness", &PlayerDamageEffect::m_ShakeRoughness);
    t.Field("m_ShakeFadeOut", &PlayerDamageEffect::m_ShakeFadeOut);
    t.Field("m_ShakeRotation", &PlayerDamageEffect::m_ShakeRotation);
    t.Field("m_ShakeRotationCritical", &PlayerDamageEffect::m_ShakeRotationCritical);
    t.Field("m_ShakePosition", &PlayerDamageEffect::m_ShakePosition);
}

void PlayerDamageEffect::Start() {
    _playerHealth.Reset(GetWorld().FindObjectOfType<PlayerHealth>());
    if (!_playerHealth) {
        engine::log::Error("PlayerDamageEffect on \"{}\": no PlayerHealth in the scene; hits will not flash", GetObject().Path());
        return;
    }
    listeners.Listen(_playerHealth->OnDamageReceived,
                     [this](int amount, int type) { OnPlayerDamageReceived(amount, static_cast<DamageType>(type)); });
    if (auto* character = _playerHealth->GetComponent<Tessaly::Brackwell::Character>())
        listeners.Listen(character->OnScoping, [this](bool value) { OnScoping(value); });
}

void PlayerDamageEffect::OnDestroy() {
    listeners.Clear();
    _sequence.Kill();
    _scopingFade.Kill();
    engine::Tweens::Kill(VignetteTarget());
}

void PlayerDamageEffect::OnPlayerDamageReceived(int, DamageType damageType) {
    if (_sequence.IsActive()) {
        // The first moments of a flash take further hits in: one flash, one shake, one sound.
        if (!_canKillSequence) return;
        // Must come before _damageImage is replaced: the completion callback reads that member
        // when it runs, so a late one would clear the new hit's image instead of the old one's.
        _sequence.Kill(true);
    }
    _scopingFade.Kill();
    engine::CanvasGroup* overlay = m_CanvasGroup.Get();
    if (!overlay) {
        engine::log::Error("PlayerDamageEffect on \"{}\": m_CanvasGroup is not set", GetObject().Path());
        return;
    }

    const engine::Ref<engine::Image>* found = m_DamageEffect.Find(damageType);
    _damageImage = found ? *found : engine::Ref<engine::Image>();
    // Closed until the callback after the 0.1 s fade-in. If scoping ends the flash before that, it
    // stays false, but the next hit still gets through because IsActive is tested first.
    _canKillSequence = false;

    _sequence = engine::Tweens::Sequence();
    _sequence.Append(FadeAlpha(*overlay, 1.0f, kFlashIn));
    // A type without an image of its own flashes the overlay alone.
    if (engine::Image* image = _damageImage.Get()) _sequence.Join(Fill(*image, 1.0f, kFlashIn));
    _sequence.AppendCallback([this] { _canKillSequence = true; });

    const int maximum = _playerHealth ? _playerHealth->GetMaxHealth() : 0;
    // With the default threshold of 0.4, 39 of 100 health gives 0.39 and is critical, while 40 of
    // 100 is not. An unknown or zero maximum counts as full health, which also avoids dividing by
    // zero.
    const float fraction =
        maximum > 0 ? static_cast<float>(_playerHealth->GetCurrentHealth()) / static_cast<float>(maximum) : 1.0f;
    _showCriticalEffect = fraction < m_CriticalHealthPercentage;
    if (_showCriticalEffect) {
        ShowCriticalHealthEffect();
        _sequence.AppendInterval(kHoldCritical);
    } else {
        if (engine::Image* vignette = m_InnerImage.Get()) {
            RestartVignette();
            engine::Tweens::Kill(VignetteTarget());
            // Two yoyo loops of 0.3 s take the alpha from 0 to 0.35 and back, so the pulse ends by
            // itself after 0.6 s, within the hold.
            FadeImage(*vignette, kPulseAlpha, kPulseHalf)
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine)
                .SetTarget(VignetteTarget());
        }
        _sequence.AppendInterval(kHold);
    }
    // A normal flash lasts 0.1 + 1 + 1 = 2.1 s, a critical one 0.1 + 3 + 2 = 5.1 s.
    _sequence.Append(FadeAlpha(*overlay, 0.0f, _showCriticalEffect ? kFadeOutCritical : kFadeOut));
    _sequence.OnComplete([this] {
        if (engine::Image* image = _damageImage.Get()) image->SetFillAmount(0.0f);
        // The critical pulse loops without end, so a flash that runs its course has to stop it
        // here.
        engine::Tweens::Kill(VignetteTarget());
    });
    _sequence.SetLink(Life());

    const engine::Vec3& rotation = _showCriticalEffect ? m_ShakeRotationCritical : m_ShakeRotation;
    // The controller is preferred and a shaker found in the world is the fallback. The two calls
    // take rotation and position in opposite order.
    if (auto* shake = Utilities::CameraShakeController::Instance)
        shake->Shake(m_ShakeAmplitude, m_ShakeRoughness, m_ShakeFadeOut, rotation, m_ShakePosition);
    else if (auto* shaker = GetWorld().FindObjectOfType<engine::CameraShaker>())
        shaker->ShakeOnce(m_ShakeAmplitude, m_ShakeRoughness, 0.0f, m_ShakeFadeOut, m_ShakePosition, rotation);
    // Reached only by a hit that starts a flash; absorbed hits return earlier and stay silent.
    Characters::CharacterSounds::Play(m_HitSFX, 1.0f);
}

void PlayerDamageEffect::RestartVignette() {
    engine::Image* vignette = m_InnerImage.Get();
    if (!vignette) return;
    vignette->GetObject().SetActive(true);
    // Killed before the alpha is reset, since a tween still running would overwrite the 0.
    engine::Tweens::Kill(VignetteTarget());
    vignette->SetAlpha(0.0f);
}

void PlayerDamageEffect::ShowCriticalHealthEffect() {
    engine::Image* vignette = m_InnerImage.Get();
    if (!vignette) return;
    RestartVignette();
    engine::Ref<engine::Image> ref(vignette);
    const engine::Vec2 range = m_CriticalAlphaRange;
    const void* target = VignetteTarget();
    // With the default range the alpha rises from 0 to 0.6 in 0.1 s, then swings between 0.6 and
    // 0.2, 0.5 s each way. The looping tween is created only on completion and gets the same
    // target, so one Kill reaches whichever is running.
    FadeImage(*vignette, range.y, 0.1f)
        .SetTarget(target)
        .OnComplete([ref, range, target] {
            if (!ref) return;
            FadeImage(*ref, range.x, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(target);
        });
}

void PlayerDamageEffect::OnScoping(bool value) {
    // Only the end of scoping during a flash matters. The overlay then waits 0.5 s and fades from
    // its current alpha over 2 s, gone after 2.5 s however much of the flash was left.
    if (value || !_sequence.IsActive()) return;
    _sequence.Kill(false);
    if (engine::CanvasGroup* overlay = m_CanvasGroup.Get())
        _scopingFade = FadeAlpha(*overlay, 0.0f, kScopingStopFade).SetEase(engine::Ease::OutSine).SetDelay(kScopingStopDelay);
}

}  // namespace Dorvane::Characters::Behaviours::Player
