/*
 * Animates a circular mask between covered and open by tweening one float on a private copy of the
 * mask material. Awake claims the instance, prepares that copy and starts a reveal; afterwards
 * callers ask for covers and reveals, each of which first kills whatever is still running.
 * IsSceneTransiting spans the whole change, from the start of a cover to the settle after the next
 * reveal, so it is shared state that both paths must keep in step.
 */
#include "framework/SceneTransition.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace KorvaKit::SceneLoading {

SceneTransition* SceneTransition::Instance = nullptr;
bool SceneTransition::IsSceneTransiting = false;

namespace {
const engine::StaticResetRegistration kReset{"KorvaKit.SceneTransition", [] {
                                                 SceneTransition::Instance = nullptr;
                                                 SceneTransition::IsSceneTransiting = false;
                                             }};
}  // namespace

void SceneTransition::Reflect(engine::TypeBuilder<SceneTransition>& t) {
    t.Field("m_Canvas", &SceneTransition::m_Canvas);
    t.Field("m_TransitionImage", &SceneTransition::m_TransitionImage);
    t.Field("m_TransitInDuration", &SceneTransition::m_TransitInDuration);
    t.Field("m_TransitOutDuration", &SceneTransition::m_TransitOutDuration);
    t.Field("m_TransitInEase", &SceneTransition::m_TransitInEase);
    t.Field("m_TransitOutEase", &SceneTransition::m_TransitOutEase);
}

void SceneTransition::Awake() {
    // A later transition leaves before it has a material, and its idle flag makes StartReveal and
    // StartCover return an empty tween.
    if (Instance && Instance != this) {
        idle = true;
        return;
    }
    Instance = this;

    engine::Image* image = m_TransitionImage.Get();
    engine::Material* source = image ? image->GetMaterial() : nullptr;
    if (!image) engine::log::Error("SceneTransition on \"{}\": m_TransitionImage is not set", GetObject().Name());
    if (source) {
        material = source->Clone();
        material->SetName(source->Name() + "[Dynamic]");
        // Each image that shared the source material moves to the copy, so one SetFloat drives
        // them all and the shared material stays unchanged. The mask image gets the copy only
        // here, so it must be among these children.
        for (engine::Image* other : GetObject().GetComponentsInChildren<engine::Image>(true))
            if (other->GetMaterial() == source) other->SetMaterial(material);
        const engine::UISystem* ui = engine::UISystem::Of(*this);
        const engine::Vec2 screen = ui ? ui->ScreenSize() : engine::UISystem::kDefaultScreenSize;
        // The diagonal reaches the corners: a 1920 by 1080 screen gives about 2203 pixels.
        material->SetFloat(MaxRadius, std::sqrt(screen.x * screen.x + screen.y * screen.y));
    }
    TransitIn();
}

void SceneTransition::OnDestroy() {
    StopRunning();
    // An idle transition that is destroyed must leave the real instance in place.
    if (Instance == this) Instance = nullptr;
}

void SceneTransition::OnApplicationQuit() {
    if (!material) return;
    material->SetFloat(Radius, 0.0f);
    material->SetFloat(MaxRadius, 0.0f);
}

TransitionTask SceneTransition::TransitIn() { return TransitionTask(StartReveal(false)); }

TransitionTask SceneTransition::TransitOut() { return TransitionTask(StartCover()); }

engine::Routine SceneTransition::TransitInRoutine() {
    // Only the handle is used after the first suspension: the wait survives this component.
    const engine::Tween tween = StartReveal(true);
    co_await engine::Until([tween] { return !tween.IsActive(); });
}

engine::Routine SceneTransition::TransitOutRoutine() {
    const engine::Tween tween = StartCover();
    // A tween killed by a later transition ends the wait too, so returning from here does not
    // prove that the screen is covered.
    co_await engine::Until([tween] { return !tween.IsActive(); });
}

engine::Tween SceneTransition::StartReveal(bool unscaled) {
    if (idle) return {};
    StopRunning();
    SetCanvasActive(true);
    // The getter returns a constant, so a reveal starts from fully covered even if it interrupts a
    // half-finished cover. The link to Life() matters because the callbacks capture this.
    running = engine::Tweens::To<float>([] { return 0.0f; },
                                        [this](float value) { SetRadius(value); }, 1.0f, m_TransitInDuration)
                  .SetEase(m_TransitInEase)
                  .SetUpdate(unscaled)
                  .SetLink(Life())
                  .SetKillAllExempt()
                  .OnComplete([this] {
                      SetCanvasActive(false);
                      settle = engine::Tweens::DelayedCall(kSettleSeconds, [this] {
                                   // Cleared before the event is raised: a listener may start a
                                   // new cover, which sets the flag again, and clearing it
                                   // afterwards would undo that.
                                   IsSceneTransiting = false;
                                   OnSceneTransitionInCompleted.Raise();
                               }, true)
                                   .SetLink(Life())
                                   .SetKillAllExempt();
                  });
    // Applies the starting value at once, so the canvas just switched on does not show the radius
    // left by the previous transition.
    SetRadius(0.0f);
    return running;
}

engine::Tween SceneTransition::StartCover() {
    if (idle) return {};
    // Also kills a pending settle. If a reveal ends at 0.5 s and a cover starts at 0.6 s, the old
    // settle would otherwise clear IsSceneTransiting at 0.7 s, in the middle of the cover.
    StopRunning();
    IsSceneTransiting = true;
    SetCanvasActive(true);
    running = engine::Tweens::To<float>([] { return 1.0f; }, [this](float value) { SetRadius(value); }, 0.0f,
                                        m_TransitOutDuration)
                  .SetEase(m_TransitOutEase)
                  .SetLink(Life())
                  .SetKillAllExempt()
                  .OnComplete([this] { OnSceneTransitionOutCompleted.Raise(); });
    SetRadius(1.0f);
    return running;
}

void SceneTransition::StopRunning() {
    running.Kill();
    settle.Kill();
}

void SceneTransition::SetRadius(float value) {
    // Without a material the tweens still run and raise their events; only the mask does not move.
    if (material) material->SetFloat(Radius, value);
}

void SceneTransition::SetCanvasActive(bool active) {
    if (engine::Canvas* canvas = m_Canvas.Get()) canvas->GetObject().SetActive(active);
}

}  // namespace KorvaKit::SceneLoading
