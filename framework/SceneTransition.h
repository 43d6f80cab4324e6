#pragma once
// The radial transition over the screen: before a scene is replaced a circular opening shrinks until the
// screen is covered (TransitOut), and after the load it grows until the new scene shows (TransitIn). It
// loads nothing itself; the game's scene loader waits on it around every change of scene.
//
// The mask image draws with a copy of its material, driven through "_Radius" (0 covered, 1 open) and
// "_RadiusMax" (the screen diagonal in pixels, set once). The first transition created is the Instance;
// later ones stay idle.
//
// A transition that starts replaces the running one (its tween and its pending settle), and the
// transition's tweens survive Tweens::KillAll, so a screen that stops every tween cannot leave the
// screen covered or IsSceneTransiting set for ever.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class Canvas;
class Image;
class Material;
}  // namespace engine

namespace KorvaKit::SceneLoading {

// What TransitIn/TransitOut return: done once the transition's tween has ended (completed, or replaced
// by a later transition). A routine can `co_await` it.
class TransitionTask {
public:
    TransitionTask() = default;
    explicit TransitionTask(engine::Tween running) : tween(running) {}
    bool IsDone() const { return !tween.IsActive(); }

private:
    engine::Tween tween;
};

class SceneTransition : public engine::Component {
    DORVANE_OBJECT(SceneTransition, engine::Component)

public:
    static constexpr const char* Radius = "_Radius";
    static constexpr const char* MaxRadius = "_RadiusMax";
    // The settle between the end of a reveal and its completion event (unscaled seconds).
    static constexpr float kSettleSeconds = 0.2f;

    static void Reflect(engine::TypeBuilder<SceneTransition>& t);

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Image> m_TransitionImage;
    float m_TransitInDuration = 0.5f;
    float m_TransitOutDuration = 0.5f;
    engine::Ease m_TransitInEase = engine::Ease::OutQuad;
    engine::Ease m_TransitOutEase = engine::Ease::OutQuad;

    static SceneTransition* Instance;
    // Set when a cover starts; cleared 0.2 s after a reveal ends.
    static bool IsSceneTransiting;

    engine::Event<SceneTransition> OnSceneTransitionInCompleted;
    engine::Event<SceneTransition> OnSceneTransitionOutCompleted;

    // Reveal on scaled time; the task ends when the tween does (0.2 s before the completion event).
    TransitionTask TransitIn();
    // Reveal on unscaled time, so a load made at time scale 0 still opens.
    engine::Routine TransitInRoutine();
    // Cover on scaled time; the screen stays covered until the next reveal.
    TransitionTask TransitOut();
    engine::Routine TransitOutRoutine();

    // The instance's own copy of the mask material (null when the mask image has none or this
    // transition is idle).
    engine::Material* TransitionMaterial() const { return material.get(); }
    bool IsIdle() const { return idle; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::Tween StartReveal(bool unscaled);
    engine::Tween StartCover();
    void StopRunning();
    void SetRadius(float value);
    void SetCanvasActive(bool active);

    std::shared_ptr<engine::Material> material;
    engine::Tween running;
    engine::Tween settle;
    bool idle = false;
};

}  // namespace KorvaKit::SceneLoading
