/*
 * Plays a body's hit reaction in two independent parts. PlayHitEffect triggers the flinch when its
 * switch and delay allow, then always calls UpdateOverrideColor, which rebuilds one sequence
 * holding the flash of each collected renderer and the swell of the root. Renderers come from
 * GetMeshRenderers, run by Start or by a caller, so without either there is no flash. The kill
 * camera flag is shared by all bodies and stops the flash and swell but not the flinch.
 */
#include "game/characters/HitEffect.h"

#include "engine/anim/Animator.h"
#include "framework/RandomNumber.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AnimHashes.h"

#include <algorithm>

namespace Dorvane::Characters {

bool HitEffect::KillCameraActive = false;

namespace {
const engine::StaticResetRegistration resetKillCamera{"Dorvane::Characters::HitEffect",
                                                      [] { HitEffect::KillCameraActive = false; }};

// An authored curve eases the tween; an empty one leaves it linear.
engine::EaseCurve CurveEase(const engine::AnimationCurve& curve) {
    if (curve.Length() == 0) return [](float t) { return t; };
    // The curve is captured by value, so the ease doesn't depend on the component's field while
    // the tween runs.
    return [curve](float t) { return curve.Evaluate(t); };
}
}  // namespace

void HitEffect::Reflect(engine::TypeBuilder<HitEffect>& t) {
    t.Field("m_HitColor", &HitEffect::m_HitColor);
    t.Field("m_HitColorCurve", &HitEffect::m_HitColorCurve);
    t.Field("m_CharacterRoot", &HitEffect::m_CharacterRoot);
    t.Field("m_GetAllOnAwake", &HitEffect::m_GetAllOnAwake);
    t.Field("m_OverrideColorDuration", &HitEffect::m_OverrideColorDuration);
    t.Field("m_GrowEase", &HitEffect::m_GrowEase);
    t.Field("m_Grow", &HitEffect::m_Grow);
    t.Field("m_GrowDuration", &HitEffect::m_GrowDuration);
    t.Field("m_FlashIntensity", &HitEffect::m_FlashIntensity);
}

void HitEffect::Awake() { _animator.Reset(GetComponentInChildren<engine::Animator>()); }

void HitEffect::Start() {
    if (m_GetAllOnAwake) GetMeshRenderers();
}

void HitEffect::OnDestroy() { _sequence.Kill(); }

void HitEffect::GetMeshRenderers() {
    // Clearing first lets this be called again after the body's meshes change without listing a
    // renderer twice.
    _renderers.clear();
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        _renderers.emplace_back(renderer);
}

void HitEffect::PlayHitEffect() {
    if (_isAnimationHitEffectActive) {
        const float now = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
        // The flag lets the very first hit through: the stored time starts at 0, so a hit 0.2 s
        // after the start would otherwise count as too early. After a flinch at 3.0, a hit at 3.3
        // shows none and one at 3.5 does.
        if (!shownHitAnimation || now - _lastShownHitAnimationAt >= HIT_ANIMATION_DELAY) {
            shownHitAnimation = true;
            _lastShownHitAnimationAt = now;
            if (engine::Animator* animator = _animator.Get()) {
                animator->SetTrigger(AnimHashes::HitEffect);
                animator->SetInt(AnimHashes::HitId, KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(0, 4));
            }
        }
    }
    UpdateOverrideColor();
}

void HitEffect::UpdateOverrideColor() {
    if (KillCameraActive) return;
    // A new hit replaces the running reaction; otherwise two sequences would write the same
    // property and scale. The new tweens start again from 0.
    _sequence.Kill();
    engine::Sequence sequence = engine::Tweens::Sequence();
    bool first = true;
    auto add = [&](const engine::Tween& tween) {
        // The first tween is appended and the others join it, so all start together and the
        // sequence lasts as long as the longest. Tracking the first is needed because the renderer
        // list may be empty or hold dead references.
        if (first) sequence.Append(tween);
        else sequence.Join(tween);
        first = false;
    };
    for (const auto& held : _renderers) {
        engine::Ref<engine::MeshRenderer> renderer = held;
        if (!renderer) continue;
        add(engine::Tweens::To<float>([] { return 0.0f; },
                                      [renderer](float v) {
                                          // The renderer may be destroyed while the tween runs, so
                                          // the reference is resolved again at each step.
                                          if (engine::MeshRenderer* r = renderer.Get()) r->SetFloat("_OverrideAlbedo", v);
                                      },
                                      m_FlashIntensity, m_OverrideColorDuration)
                
                .SetEase(CurveEase(m_HitColorCurve)));
    }
    if (engine::SceneObject* root = m_CharacterRoot.Get()) {
        engine::Ref<engine::SceneObject> held(root);
        const float grow = m_Grow;
        add(engine::Tweens::To<float>([] { return 0.0f; },
                                      [held, grow](float v) {
                                          // The scale is set outright rather than multiplied, so
                                          // the root is taken to rest at scale 1. With a grow of
                                          // 0.2, v at 0.5 gives 1.1; a curve that overshoots to
                                          // 1.3 is held at 1.2.
                                          if (engine::SceneObject* r = held.Get())
                                              r->GetTransform().SetLocalScale(engine::Vec3(1.0f + grow * std::clamp(v, 0.0f, 1.0f)));
                                      },
                                      1.0f, m_GrowDuration)
                
                .SetEase(CurveEase(m_GrowEase)));
    }
    _sequence = sequence;
    _sequence.SetLink(Life());
}

}  // namespace Dorvane::Characters
