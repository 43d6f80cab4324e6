#pragma once
// A world-level service that the frame loop calls at fixed points (input, physics, navigation,
// animation, cameras, rendering). Modules above core add theirs; core never names them.
namespace engine {

class Scene;
class SceneObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Start of the frame, before physics: input is read here.
    virtual void BeforeFrame() {}
    // One fixed physics step, after the components' FixedUpdate hooks.
    virtual void FixedStep(float /*step*/) {}
    // After Update hooks, routines and tweens, before LateUpdate hooks.
    virtual void AfterUpdate() {}
    // After LateUpdate hooks: animation, constraints, cameras.
    virtual void AfterLateUpdate() {}
    // Drawing (only the window build has a system here).
    virtual void Render() {}
    // Last thing of the frame, after deferred destroys.
    virtual void EndFrame() {}
    // A scene is about to be unloaded (its objects still exist).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
