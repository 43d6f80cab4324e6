/*
 * Writes an outline colour to a set of renderers and fades its alpha on game events.
 * SilhouetteEffect owns the colour and pushes it to the renderers through Apply, and the
 * remastered variant only changes where and when those renderers are collected.
 * SilhouetteActivator remembers the authored alpha, hides the outline, and turns its subscriptions
 * into fades. The fades go through SilhouetteTweens, which writes back through the effect's
 * setters, so the stored colour and the renderers stay in step.
 */
#include "game/characters/Silhouette.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AlertController.h"
#include "game/characters/Character.h"
#include "game/characters/EnemyConfig.h"
#include "game/characters/FleeRoomBehaviour.h"
#include "game/flow/Room.h"

namespace Dorvane::Characters {

namespace {
constexpr const char* kSilhouetteColor = "_SilhouetteColor";
}

void SilhouetteEffect::Reflect(engine::TypeBuilder<SilhouetteEffect>& t) {
    t.Field("m_SilhouetteColor", &SilhouetteEffect::m_SilhouetteColor);
}

void SilhouetteEffect::Awake() { GetMeshRenderers(); }

void SilhouetteEffect::Start() { Apply(); }

void SilhouetteEffect::GetMeshRenderers() {
    // Clearing first lets the method be called again without listing a renderer twice.
    renderers.clear();
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.emplace_back(renderer);
}

void SilhouetteEffect::SetColor(const engine::Color& color) {
    m_SilhouetteColor = color;
    Apply();
}

// The alpha is kept in the stored colour even when no renderers are collected yet, so a later
// Apply still delivers it.
void SilhouetteEffect::SetAlpha(float alpha) {
    m_SilhouetteColor.a = alpha;
    Apply();
}

void SilhouetteEffect::Apply() {
    for (const auto& held : renderers)
        if (engine::MeshRenderer* renderer = held.Get()) renderer->SetColorParameter(kSilhouetteColor, m_SilhouetteColor);
}

// The base class collects in Awake, but this class leaves Awake empty, so the list has to be
// filled here before the colour is applied.
void SilhouetteEffectRemastered::Start() {
    GetMeshRenderers();
    Apply();
}

void SilhouetteEffectRemastered::GetMeshRenderers() {
    renderers.clear();
    // Without an EnemyModel the list stays empty and Apply has nothing to colour.
    if (auto* model = GetObject().GetComponentInChildren<EnemyModel>(true))
        for (const auto& renderer : model->Renderers)
            if (renderer) renderers.push_back(renderer);
}

void SilhouetteActivator::Reflect(engine::TypeBuilder<SilhouetteActivator>& t) {
    t.Field("m_ActivateAt", &SilhouetteActivator::m_ActivateAt);
    t.Field("m_ActivationDelay", &SilhouetteActivator::m_ActivationDelay);
    t.Field("m_ActivationDuration", &SilhouetteActivator::m_ActivationDuration);
    t.Field("m_DeactivationDelay", &SilhouetteActivator::m_DeactivationDelay);
    t.Field("m_DeactivationDuration", &SilhouetteActivator::m_DeactivationDuration);
}

void SilhouetteActivator::Awake() { effect.Reset(GetComponent<SilhouetteEffect>()); }

void SilhouetteActivator::Start() {
    SilhouetteEffect* silhouette = effect.Get();
    if (!silhouette) return;
    // The colour has to be read before the alpha is zeroed, because startColor.a is the level that
    // Activate fades to.
    startColor = silhouette->GetColor();
    silhouette->SetAlpha(0.0f);
    switch (m_ActivateAt) {
        case ActivationType::Start: Activate(); break;
        case ActivationType::RoomReached:
            if (auto* room = GetComponentInParent<Environment::Room>()) Listen(room->OnRoomReached, [this] { Activate(); });
            break;
        case ActivationType::Alerted:
            if (auto* alert = GetComponent<Behaviours::NPC::AlertController>()) Listen(alert->OnAlerted, [this] { Activate(); });
            break;
    }
    if (auto* body = GetComponent<Character>()) Listen(body->OnDead, [this](Character&) { Deactivate(); });
    if (auto* flee = GetComponent<Behaviours::NPC::FleeRoomBehaviour>()) {
        Listen(flee->OnRoomFleeingStarted, [this](Environment::Room& room) {
            Deactivate();
            // The room to wait for is known only when the flight starts, so this subscription is
            // made inside the handler. It brings the outline back whatever m_ActivateAt says.
            Listen(room.OnRoomReached, [this] { Activate(); });
        });
    }
}

void SilhouetteActivator::Activate() { FadeTo(startColor.a, m_ActivationDelay, m_ActivationDuration); }

void SilhouetteActivator::Deactivate() { FadeTo(0.0f, m_DeactivationDelay, m_DeactivationDuration); }

void SilhouetteActivator::FadeTo(float alpha, float delay, float duration) {
    SilhouetteEffect* silhouette = effect.Get();
    if (!silhouette) return;
    // Two fades would write the same alpha against each other, so the old one is stopped even if
    // the new one has a delay. A fade-out that interrupts a fade-in at 0.4 goes down from 0.4
    // without a jump.
    fade.Kill();
    fade = SilhouetteTweens::DoFade(*silhouette, alpha, duration).SetDelay(delay).SetLink(Life());
}

engine::Tween SilhouetteTweens::DoFade(SilhouetteEffect& effect, float targetAlpha, float duration) {
    // The lambdas go through a reference that is checked on each use, as the effect may be gone
    // while the tween still runs.
    engine::Ref<SilhouetteEffect> held(&effect);
    return engine::Tweens::To<float>(
               [held] { return held ? held->GetAlpha() : 0.0f; },
               [held](float a) {
                   if (SilhouetteEffect* e = held.Get()) e->SetAlpha(a);
               },
               targetAlpha, duration)
        .SetLink(effect.Life());
}

// Tweens a single number from 0 to 1 and blends the colours with it, so 0.5 gives the midpoint.
// The starting colour is taken at the call, and each step replaces the whole colour, alpha
// included; a DoFade running at the same time would be overwritten.
engine::Tween SilhouetteTweens::DoColor(SilhouetteEffect& effect, const engine::Color& target, float duration) {
    engine::Ref<SilhouetteEffect> held(&effect);
    const engine::Color from = effect.GetColor();
    return engine::Tweens::To<float>(
               [] { return 0.0f; },
               [held, from, target](float t) {
                   if (SilhouetteEffect* e = held.Get()) e->SetColor(engine::Color::Lerp(from, target, t));
               },
               1.0f, duration)
        .SetLink(effect.Life());
}

}  // namespace Dorvane::Characters
