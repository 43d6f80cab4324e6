/*
 * Exercises an Animator through what a caller can observe: state names, normalised times,
 * parameter values and the order of behaviour hooks. A test loads controller JSON with Use and
 * changes the animator through its setters. Time then moves either with Step, which advances the
 * fixture's own animator, or with world.Frame, which runs the whole world so that time scale and
 * update mode count. Several checks deliberately come straight after a call with no step between,
 * because a controller swap or a re-enable must already show by then. The hook tests share one
 * global journal, which their fixture sets and clears.
 */
#include "AnimTestSupport.h"

#include "engine/anim/DampedFloat.h"

namespace {

using animtest::AnimatorFixture;
using engine::Animator;

// Behaviours are built from controller JSON and so cannot be handed a pointer to the fixture; they
// reach its journal through this global. It is null outside an AnimatorHooks test.
std::vector<std::string>* g_hooks = nullptr;

// Journals its hooks; counts its own calls so per-animator copies can be told apart.
class HookJournal : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(HookJournal, engine::StateMachineBehaviour)
public:
    std::string m_Label;
    int calls = 0;
    static void Reflect(engine::TypeBuilder<HookJournal>& t) { t.Field("m_Label", &HookJournal::m_Label); }
    void OnStateEnter(Animator&, const engine::AnimatorStateInfo&, int) override { Note("enter"); }
    void OnStateUpdate(Animator&, const engine::AnimatorStateInfo&, int) override { Note("update"); }
    void OnStateExit(Animator&, const engine::AnimatorStateInfo&, int) override { Note("exit"); }

private:
    // Counts before it looks at the journal, so calls grows even while g_hooks is null.
    void Note(const char* what) {
        ++calls;
        if (g_hooks) g_hooks->push_back(m_Label + " " + what);
    }
};

// A to B has no duration and switches within one step, while B to A fades over 0.25 s and so spans
// several 0.1 s steps. Neither transition has an exit time, so only the triggers move the machine.
const char* kHooked = R"({
  "m_Parameters": [{"m_Name": "Cut", "m_Type": "Trigger"}, {"m_Name": "Fade", "m_Type": "Trigger"}],
  "m_Layers": [{"m_Name": "Base", "m_States": [
      {"m_Name": "A", "m_Loop": true, "m_Behaviours": [{"$type": "HookJournal", "m_Label": "A"}]},
      {"m_Name": "B", "m_Loop": true, "m_Behaviours": [{"$type": "HookJournal", "m_Label": "B"}]}],
    "m_Transitions": [
      {"m_From": "A", "m_To": "B", "m_Duration": 0, "m_Conditions": [{"m_Parameter": "Cut", "m_Mode": "If"}]},
      {"m_From": "B", "m_To": "A", "m_Duration": 0.25, "m_Conditions": [{"m_Parameter": "Fade", "m_Mode": "If"}]}]}]})";

class AnimatorHooks : public AnimatorFixture {
protected:
    AnimatorHooks() {
        // The result is dropped: the call is made for its effect on the type, ahead of any Use
        // that loads JSON naming HookJournal by $type.
        engine::TypeOf<HookJournal>();
        g_hooks = &hooks;
    }
    // This body runs before the hooks vector and the base fixture are destroyed, so a hook called
    // during their teardown finds null and not a dead vector.
    ~AnimatorHooks() override { g_hooks = nullptr; }
    std::vector<std::string> hooks;
};

TEST_F(AnimatorHooks, EnterUpdateAndExitRunInPlaybackOrder) {
    Use(kHooked);
    Step(0.1f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A enter", "A update"}));
    hooks.clear();
    animator->SetTrigger("Cut");  // an instant switch: the old state exits before the new one enters
    // A still gets its update in the step that takes the switch. B only enters here; its first
    // update belongs to the next step, unlike the default state above, which entered and updated
    // in one.
    Step(0.1f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A update", "A exit", "B enter"}));
    hooks.clear();
    animator->SetTrigger("Fade");  // a fade: the new state enters at its start, the old exits at its end
    Step(0.1f, 4);
    EXPECT_EQ(hooks, (std::vector<std::string>{"B update", "A enter",            // frame 1: the fade starts
                                               "B update", "A update",           // 0.1 s in
                                               "B update", "A update",           // 0.2 s in
                                               "B update", "A update", "B exit"}));  // 0.3 s: done
}

// Behaviour objects hold per-animator state, so two animators on one controller must not share
// them.
TEST_F(AnimatorHooks, EachAnimatorGetsItsOwnBehaviourCopies) {
    Use(kHooked);
    auto& other = world.CreateObject("Other");
    auto* second = other.AddComponent<Animator>();
    second->SetController(controller.get());
    // Only the fixture's animator is stepped. The second one has the controller but never runs, so
    // its copy has not even seen an enter.
    Step(0.1f, 3);
    auto mine = animator->GetBehaviours(0, "A");
    auto theirs = second->GetBehaviours(0, "A");
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_NE(mine[0], theirs[0]);
    // The cast relies on kHooked giving state A a HookJournal as its single behaviour, which the
    // size checks above guard.
    EXPECT_EQ(static_cast<HookJournal*>(mine[0])->calls, 4);  // enter + 3 updates
    EXPECT_EQ(static_cast<HookJournal*>(theirs[0])->calls, 0);
    // A copy must also carry the field values read from the JSON, not just the type.
    EXPECT_EQ(static_cast<HookJournal*>(mine[0])->m_Label, "A");
}

// The defaults are chosen to be noticeable: the second layer starts in None although Inspect is
// listed first, its weight is 0.5, and Speed starts at 0.25. The base layer names no default and
// starts in its first state, Idle.
const char* kTwoLayers = R"({
  "m_Parameters": [{"m_Name": "Speed", "m_Type": "Float", "m_DefaultFloat": 0.25}, {"m_Name": "Aim", "m_Type": "Bool"}],
  "m_Layers": [
    {"m_Name": "Base", "m_States": [{"m_Name": "Idle", "m_Loop": true}, {"m_Name": "Run", "m_Loop": true}]},
    {"m_Name": "Layer Actions", "m_DefaultWeight": 0.5, "m_DefaultState": "None",
     "m_States": [{"m_Name": "Inspect", "m_Length": 3}, {"m_Name": "None", "m_Loop": true}]}]})";

// State, layer weight, float and bool are all moved off their defaults first, so a value that
// survives the swap shows up as a failure.
TEST_F(AnimatorFixture, ControllerSwapResetsEveryLayerAndParameter) {
    Use(kTwoLayers);
    animator->Play("Run");
    animator->Play("Inspect", 1);
    animator->SetLayerWeight(1, 1.0f);
    animator->SetFloat("Speed", 3.0f);
    animator->SetBool("Aim", true);
    Step(0.5f);
    ASSERT_EQ(Current(1), "Inspect");

    // Same JSON but a separate object, so the reset cannot depend on the two controllers differing
    // in content.
    auto weaponController = animtest::Controller(kTwoLayers);  // another weapon's copy
    animator->SetController(weaponController.get());
    // No step comes between the swap and these checks: outside an event pass the new controller is
    // in force as soon as SetController returns.
    EXPECT_EQ(Current(0), "Idle");
    EXPECT_EQ(Current(1), "None");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(animator->GetBool("Aim"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(1).normalizedTime, 0.0f);
    EXPECT_EQ(animator->GetLayerIndex("Layer Actions"), 1);
}

// Swaps its animator's controller from inside an event, as a weapon change can.
class Swapper : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(Swapper, engine::Component)
public:
    // Not owned; the test keeps the controller alive for as long as the animator may use it.
    engine::AnimatorController* next = nullptr;
    void OnAnimationEvent(const engine::AnimationEvent&) override { GetComponent<Animator>()->SetController(next); }
};

TEST_F(AnimatorFixture, SwapRequestedFromAnEventTakesEffectAfterThePass) {
    Use(R"({"m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "Fire", "m_Events": [
          {"m_FunctionName": "Swap", "m_NormalizedTime": 0.1}, {"m_FunctionName": "Later", "m_NormalizedTime": 0.2}]}]}]})");
    auto next = animtest::Controller(kTwoLayers);
    // Swapper does not look at the event's name, so Swap and Later both request the swap, to the
    // same controller. The second request must be harmless.
    object->AddComponent<Swapper>()->next = next.get();
    Step(0.5f);  // both events of this pass are delivered, then the swap happens
    EXPECT_EQ(log->names, (std::vector<std::string>{"Swap@0", "Later@0"}));
    EXPECT_EQ(animator->Controller(), next.get());
    EXPECT_EQ(Current(1), "None");
}

class AnimatorDamping : public AnimatorFixture, public ::testing::WithParamInterface<float> {};

// Runs at three frame rates, because damping that depended on the step size would reach 99 percent
// at different times.
TEST_P(AnimatorDamping, DampedFloatReaches99PercentAtTheDocumentedTime) {
    const float dt = GetParam();
    const float dampTime = 0.3f;
    Use(R"({"m_Parameters": [{"m_Name": "AimingAlpha", "m_Type": "Float"}],
            "m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "Idle", "m_Loop": true}]}]})");
    const auto id = Animator::StringToHash("AimingAlpha");
    float elapsed = 0.0f;
    // The 10 s cap ends the loop if the value never arrives; the upper bound below then fails
    // instead of the test hanging.
    while (animator->GetFloat(id) < 0.99f && elapsed < 10.0f) {
        animator->SetFloat(id, 1.0f, dampTime, dt);
        elapsed += dt;
    }
    const float documented = engine::kDampTimeTo99Percent * dampTime;
    EXPECT_GE(elapsed, documented - 1e-4f);
    // The loop can only stop on a whole frame, so it may run up to one dt past the documented
    // time, about 0.033 s at 30 fps. The extra 1e-4 absorbs rounding in the summed elapsed time.
    EXPECT_LT(elapsed, documented + dt + 1e-4f);
    EXPECT_LE(animator->GetFloat(id), 1.0f);  // critically damped: no overshoot
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AnimatorDamping, ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f));

TEST_F(AnimatorFixture, CurvesWriteTheirParameterFromNormalisedTimeBlendedByTheFade) {
    Use(R"({"m_Parameters": [{"m_Name": "Alpha IK", "m_Type": "Float", "m_DefaultFloat": 1}],
      "m_Layers": [{"m_Name": "Base", "m_States": [
        {"m_Name": "Reload", "m_Length": 2, "m_Curves": [{"m_ParameterName": "Alpha IK", "m_Curve": [[0, 0, 1, 1], [1, 1, 1, 1]]}]},
        {"m_Name": "Idle", "m_Loop": true}]}]})");
    // Half a second of the 2 s Reload is normalised time 0.25, and the curve rises straight from 0
    // to 1, so the parameter reads 0.25.
    Step(0.5f);
    EXPECT_NEAR(animator->GetFloat("Alpha IK"), 0.25f, 1e-4f);
    animator->SetFloat("Alpha IK", 9.0f);  // the curve owns it again on the next step
    Step(0.5f);
    EXPECT_NEAR(animator->GetFloat("Alpha IK"), 0.5f, 1e-4f);
    animator->CrossFade("Idle", 1.0f);
    Step(0.5f);  // Reload at 0.75 (curve 0.75), Idle has no curve (default 1), half faded
    // Half of the curve's 0.75 plus half of the default 1 gives 0.875.
    EXPECT_NEAR(animator->GetFloat("Alpha IK"), 0.875f, 1e-4f);
}

TEST_F(AnimatorFixture, SystemStepsOnScaledTimeUnlessUnscaled) {
    Use(kTwoLayers);
    auto& uiObject = world.CreateObject("Reward");
    auto* ui = uiObject.AddComponent<Animator>();
    ui->SetController(controller.get());
    ui->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    world.GetTime().SetTimeScale(0.5f);
    // Whole world frames, so the system steps both animators: 30 frames are 0.5 s of real time but
    // 0.25 s at half time scale.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    EXPECT_NEAR(ui->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    animator->SetEnabled(false);  // a ragdoll takes over: the animator freezes
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    // A disabled animator leaves the system's count, so only the one on the UI object remains.
    EXPECT_EQ(system->AnimatorCount(), 1u);
}

TEST_F(AnimatorFixture, ReEnablingRestartsUnlessTheStateIsKept) {
    Use(kTwoLayers);
    animator->Play("Run");
    Step(0.5f);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // Read without a step: re-enabling itself puts the layer back to its default state.
    EXPECT_EQ(Current(), "Idle");
    animator->m_KeepStateOnDisable = true;
    animator->Play("Run");
    Step(0.5f);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(Current(), "Run");
}

TEST_F(AnimatorFixture, ADestroyedControllerLeavesAnIdleAnimator) {
    Use(kTwoLayers);
    Step(0.1f);
    // The animator still refers to this controller when it dies. The next step must notice that
    // and drop to no layers, where asking for layer 0 yields an empty state info with hash 0.
    controller.reset();
    Step(0.1f);
    EXPECT_EQ(animator->LayerCount(), 0);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, 0);
}

TEST_F(AnimatorFixture, BonesAreFoundByNameAmongDescendants) {
    auto& hips = world.CreateObject("mixamorig:Hips", object);
    // Two levels below the animator's object, so the search has to go past direct children.
    auto& head = world.CreateObject("mixamorig:Head", &hips);
    EXPECT_EQ(animator->FindBone("mixamorig:Head"), &head.GetTransform());
    EXPECT_EQ(animator->FindBone("mixamorig:Tail"), nullptr);
    world.DestroyImmediate(head);
    // The same name was found a moment ago, so a remembered result must not outlive the object it
    // points to.
    EXPECT_EQ(animator->FindBone("mixamorig:Head"), nullptr);
}

}  // namespace
