#pragma once
// Animator: plays an AnimatorController's state machines on this object (state level: which state plays,
// its normalised time, layer weights, parameter values; the render module poses meshes from that).
//
// The AnimationSystem advances every enabled animator once per frame after the LateUpdate hooks, on
// scaled time (or unscaled with m_UpdateMode UnscaledTime). Per layer and frame, in this order:
//   1. a pending Play / CrossFade request is applied;
//   2. the playing state (and, during a fade, the state fading in) advance; each event whose normalised
//      time is passed fires once per pass (every loop of a looping state, however many loops one frame
//      spans; a non-looping state's events fire only in its first pass);
//   3. a running fade ends when its duration has elapsed, or, with no fade running, the first transition
//      whose conditions hold starts ("*" transitions first, then the playing state's, in file order);
//      the triggers it tested are consumed. At most one transition starts per layer and frame;
//   4. parameter curves write their Float parameters (layers in order, each blending by its weight).
// Hooks and events are delivered after every layer has stepped, in the order they happened:
// OnStateEnter when a state starts playing (for a fade: when it starts; an instant switch calls the old
// state's OnStateExit first), OnStateUpdate for each playing state, OnStateExit when a state stops (for a
// fade: when it ends). Play, CrossFade and SetController called from a hook or event take effect on the
// animator's next step.
//
// Parameters are addressed by name or by StringToHash(name). Unknown names are ignored with one warning
// per name. Disabling the animator (a ragdoll taking over) freezes it; enabling it again restarts the
// state machines and parameters from their defaults unless m_KeepStateOnDisable is set.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorTypes.h"
#include "engine/anim/BoneMap.h"
#include "engine/anim/DampedFloat.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Animator : public Component {
    DORVANE_OBJECT(Animator, Component)

public:
    Ref<AnimatorController> m_Controller;
    float m_Speed = 1.0f;
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    bool m_KeepStateOnDisable = false;

    static void Reflect(TypeBuilder<Animator>& t);

    Animator();
    ~Animator() override;

    // 32-bit FNV-1a of the name: the id of parameters, states and tags.
    static std::int32_t StringToHash(std::string_view name);

    // ---- controller ----
    AnimatorController* Controller() const { return m_Controller.Get(); }
    // Replaces the controller: every layer restarts in its default state and every parameter takes the
    // new controller's default. No exit hooks run for the states that were playing.
    void SetController(AnimatorController* controller);
    // Restarts the state machines and parameters of the current controller.
    void Rebind();

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_UpdateMode = mode; }

    // ---- parameters ----
    bool HasParameter(std::int32_t id) const;
    void SetFloat(std::int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // Damped: moves the parameter toward `value` over `deltaTime` by the law in DampedFloat.h (reaches
    // 99% of a step change after 3.32 × dampTime).
    void SetFloat(std::int32_t id, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    float GetFloat(std::int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInt(std::int32_t id, int value);
    void SetInt(std::string_view name, int value) { SetInt(StringToHash(name), value); }
    int GetInt(std::int32_t id) const;
    int GetInt(std::string_view name) const { return GetInt(StringToHash(name)); }
    void SetBool(std::int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    // A trigger stays set until a transition that tests it starts, or ResetTrigger.
    void SetTrigger(std::int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // ---- layers ----
    int LayerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- states ----
    // The state playing on the layer (during a fade: the one fading out).
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state fading in, or an empty info (nameHash 0) when no fade runs.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::int32_t stateHash) const;
    // Switches at once (on the next step) to the state, from `normalizedTime`. layer -1: the first layer
    // that has the state.
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = 0.0f);
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    // Fades into the state over `durationSeconds` (0: an instant switch), starting it at `normalizedOffset`.
    void CrossFade(std::int32_t stateHash, float durationSeconds, int layer = -1, float normalizedOffset = 0.0f);
    void CrossFade(std::string_view state, float durationSeconds, int layer = -1, float normalizedOffset = 0.0f) {
        CrossFade(StringToHash(state), durationSeconds, layer, normalizedOffset);
    }

    // ---- bones ----
    // Built from this object's descendants on first use; RebuildBones after the hierarchy changes.
    const BoneMap& Bones();
    void RebuildBones();
    Transform* FindBone(std::string_view name) { return Bones().Find(name); }

    // ---- stepping ----
    // One animation step of `deltaTime` seconds (before m_Speed). The AnimationSystem calls it; tests and
    // tools may too.
    void Advance(float deltaTime);
    // Per-instance copies of a state's behaviours (empty when none or no controller).
    std::vector<StateMachineBehaviour*> GetBehaviours(int layer, std::string_view state);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter;
    struct Playback;
    struct Layer;
    struct Notice;
    struct Runtime;

    void EnsureBuilt() const;
    void Build(AnimatorController* controller) const;
    Parameter* FindParam(std::int32_t id, AnimatorParameterType expected, const char* operation) const;
    void WarnOnce(std::int32_t id, const std::string& message) const;

    void StepLayer(Runtime& rt, std::size_t layerIndex, float deltaTime);
    void StartState(Runtime& rt, std::size_t layerIndex, int state, float time, float fade);
    enum class NoticeKind { Enter, Update, Exit, Event };
    void Hook(Runtime& rt, NoticeKind kind, std::size_t layerIndex, const Playback& playback);
    void AdvancePlayback(Runtime& rt, std::size_t layerIndex, Playback& playback, float deltaTime);
    bool ConditionsHold(const Runtime& rt, const AnimatorTransitionDesc& transition, const std::vector<int>& params) const;
    bool ExitTimeReached(const AnimatorStateDesc& state, double from, double to, float exitTime) const;
    void ApplyCurves(Runtime& rt);
    void Deliver(Runtime& rt);
    AnimatorStateInfo Info(const Runtime& rt, std::size_t layer, const Playback& playback) const;
    int ResolveLayer(const Runtime& rt, std::int32_t stateHash, int layer, int& stateOut) const;

    mutable std::unique_ptr<Runtime> m_runtime;
    mutable const AnimatorController* m_builtFor = nullptr;
    int m_systemSlot = -1;  // index in the AnimationSystem's list
    friend class AnimationSystem;
    mutable LifeWatch m_builtWatch;
    mutable std::unordered_set<std::int32_t> m_warned;
    AnimatorController* m_pendingController = nullptr;
    bool m_hasPendingController = false;
    bool m_resetOnEnable = false;
    bool m_advancing = false;
    bool m_bonesBuilt = false;
    BoneMap m_bones;
};

}  // namespace engine
