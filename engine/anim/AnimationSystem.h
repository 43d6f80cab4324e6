#pragma once
// AnimationSystem: the world system that runs the animation pass after the LateUpdate hooks:
//   1. every enabled animator advances by the frame's scaled delta (unscaled for m_UpdateMode
//      UnscaledTime), in the order they were enabled;
//   2. then the after-animation jobs (rig builders, standalone aim constraints) evaluate, so
//      constraints see this frame's animated state.
// Animators and jobs register themselves when enabled; Install() also picks up those enabled before
// the system existed. Add it before the camera system so cameras follow the animated pose.
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class World;

// Something evaluated after every animator has stepped (constraints).
class IAfterAnimation {
public:
    virtual ~IAfterAnimation() = default;
    virtual void EvaluateAfterAnimation() = 0;
};

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : m_world(world) {}

    // The world's animation system, added (and told about already enabled animators) when missing.
    static AnimationSystem& Install(World& world);

    void AfterLateUpdate() override;
    // One pass with explicit deltas (tests, benchmarks, tools).
    void Step(float scaledDelta, float unscaledDelta);

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(IAfterAnimation& job);
    void Unregister(IAfterAnimation& job);

    std::size_t AnimatorCount() const;

private:
    void Compact();

    World& m_world;
    std::vector<Animator*> m_animators;  // null: unregistered while a pass ran
    std::vector<IAfterAnimation*> m_jobs;
    bool m_stepping = false;
    bool m_holes = false;
};

}  // namespace engine
