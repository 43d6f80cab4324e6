// Cost of the animation pass as the number of animated characters grows (50, 100, 200): each animator
// runs a two-layer arms controller with looping locomotion, events, a curve, damped floats fed every
// frame and a trigger-driven action that fades in and out.
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the animation system's step over a world of identical characters, including the parameter
// writes that drive them. The JSON controller is loaded once and set on each character's Animator.
// The loop derives parameters from a frame counter, with movement and firing shifted by the
// animator's index so that neighbours do not act in unison. StepCounter receives animation events
// and adds up the integers they carry. The results are fitted to a linear cost in the number of
// animators.
class StepCounter : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(StepCounter, engine::Component)
public:
    int steps = 0;
    void OnAnimationEvent(const engine::AnimationEvent& e) override { steps += e.intParameter; }
};

// Conditions refer to parameters, and transitions to states, by name, so a rename must be made in
// each place and in the names hashed by the benchmark. Idle has no transition to Run: an animator
// passes through Walk to get there. Movement has to be above 0.1 to leave Idle and below it to
// return, so exactly 0.1 triggers neither.
const char* kArms = R"({
  "m_Parameters": [
    {"m_Name": "Movement", "m_Type": "Float"}, {"m_Name": "Aiming", "m_Type": "Float"},
    {"m_Name": "Alpha IK", "m_Type": "Float"}, {"m_Name": "Running", "m_Type": "Bool"},
    {"m_Name": "Fire", "m_Type": "Trigger"}],
  "m_Layers": [
    {"m_Name": "Base", "m_States": [
      {"m_Name": "Idle", "m_Length": 2.0, "m_Loop": true, "m_Events": [{"m_FunctionName": "Breath", "m_NormalizedTime": 0.5, "m_Int": 1}]},
      {"m_Name": "Walk", "m_Length": 1.0, "m_Loop": true, "m_Events": [
        {"m_FunctionName": "Step", "m_NormalizedTime": 0.25, "m_Int": 1}, {"m_FunctionName": "Step", "m_NormalizedTime": 0.75, "m_Int": 1}]},
      {"m_Name": "Run", "m_Length": 0.6, "m_Loop": true}],
     "m_Transitions": [
      {"m_From": "Idle", "m_To": "Walk", "m_Duration": 0.2, "m_Conditions": [{"m_Parameter": "Movement", "m_Mode": "Greater", "m_Threshold": 0.1}]},
      {"m_From": "Walk", "m_To": "Idle", "m_Duration": 0.2, "m_Conditions": [{"m_Parameter": "Movement", "m_Mode": "Less", "m_Threshold": 0.1}]},
      {"m_From": "Walk", "m_To": "Run", "m_Duration": 0.2, "m_Conditions": [{"m_Parameter": "Running", "m_Mode": "If"}]},
      {"m_From": "Run", "m_To": "Walk", "m_Duration": 0.2, "m_Conditions": [{"m_Parameter": "Running", "m_Mode": "IfNot"}]}]},
    {"m_Name": "Layer Actions", "m_DefaultState": "None", "m_States": [
      {"m_Name": "None", "m_Loop": true},
      {"m_Name": "Fire", "m_Length": 0.3, "m_Events": [{"m_FunctionName": "Eject", "m_NormalizedTime": 0.4, "m_Int": 1}],
       "m_Curves": [{"m_ParameterName": "Alpha IK", "m_Curve": [[0, 1], [0.5, 0], [1, 1]]}]}],
     "m_Transitions": [
      {"m_From": "*", "m_To": "Fire", "m_Duration": 0.05, "m_Conditions": [{"m_Parameter": "Fire", "m_Mode": "If"}]},
      {"m_From": "Fire", "m_To": "None", "m_HasExitTime": true, "m_ExitTime": 0.9, "m_Duration": 0.1}]}]})";

void BM_AnimationPass(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    engine::RegisterAnimTypes();
    engine::World world;
    world.CreateScene("Bench");
    auto& system = engine::AnimationSystem::Install(world);
    auto controller = engine::AnimatorController::Load(engine::Json::parse(kArms), "bench");
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& o = world.CreateObject("Character");
        auto* a = o.AddComponent<engine::Animator>();
        o.AddComponent<StepCounter>();
        a->SetController(controller.get());
        animators.push_back(a);
    }
    // Hashing the names once here keeps string work out of the timed loop.
    const auto movement = engine::Animator::StringToHash("Movement");
    const auto aiming = engine::Animator::StringToHash("Aiming");
    const auto running = engine::Animator::StringToHash("Running");
    const auto fire = engine::Animator::StringToHash("Fire");
    const float dt = 1.0f / 60.0f;
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            engine::Animator* a = animators[i];
            // Integer division makes blocks of 90 frames, and each animator moves in two blocks of
            // three. In frames 1 to 89 animator 0 stands while 1 and 2 move; from frame 90
            // animator 2 stands instead.
            const bool moving = ((frame / 90) + static_cast<long>(i)) % 3 != 0;
            a->SetFloat(movement, moving ? 1.0f : 0.0f, 0.15f, dt);
            a->SetFloat(aiming, (frame / 60) % 2 ? 1.0f : 0.0f, 0.3f, dt);
            // Running flips every 120 frames against blocks of 90 for movement, so the
            // combinations vary; the whole input pattern repeats after 2,160 frames.
            a->SetBool(running, (frame / 120) % 2 == 0);
            // Each animator fires every 20 frames, and the index spreads the triggers out: with
            // 100 animators exactly 5 fire in each frame, so no single frame carries them all.
            if ((frame + static_cast<long>(i)) % 20 == 0) a->SetTrigger(fire);
        }
        system.Step(dt, dt);
    }
    state.SetComplexityN(state.range(0));
    state.counters["animators"] = static_cast<double>(count);
}
BENCHMARK(BM_AnimationPass)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN);

}  // namespace
