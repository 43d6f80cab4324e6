/*
 * Checks when a state machine leaves a state: on each kind of parameter condition, on triggers,
 * from any state and at an exit time. Most transitions here have zero duration, so a switch
 * completes inside the step that takes it and Current names the new state straight away. Setters
 * only store values; it is the following Step that tests conditions, so each test sets, steps and
 * then reads. The last test covers names and types the controller does not declare, which must
 * leave the state alone and log a warning.
 */
#include "AnimTestSupport.h"

#include "engine/base/Log.h"

#include <functional>

namespace {

using animtest::AnimatorFixture;
using engine::Animator;

// One row of the condition table: a parameter and a condition spliced into a two-state controller,
// the call that changes the parameter, and whether A must then give way to B.
struct ConditionCase {
    const char* label;
    const char* parameter;  // JSON of the parameter declaration
    const char* condition;  // JSON of the condition
    std::function<void(Animator&)> set;
    bool moves;
};

class AnimatorCondition : public AnimatorFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorCondition, TransitionFollowsTheParameter) {
    const ConditionCase& c = GetParam();
    // The two fragments land inside JSON arrays, so each must be one complete object without a
    // trailing comma.
    std::string json = std::string(R"({"m_Parameters": [)") + c.parameter + R"(],
      "m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "A", "m_Loop": true}, {"m_Name": "B", "m_Loop": true}],
        "m_Transitions": [{"m_From": "A", "m_To": "B", "m_Duration": 0, "m_Conditions": [)" + c.condition + "]}]}]}";
    Use(json.c_str());
    Step(0.1f);
    // Without this check a condition that already held at the default value would look like a
    // correct move later on.
    ASSERT_EQ(Current(), "A") << c.label << ": the default value must not move";
    c.set(*animator);
    Step(0.1f);
    EXPECT_EQ(Current(), c.moves ? "B" : "A") << c.label;
}

// The rows that must not move pin the edges: Greater and Less are strict, so an int of 1 is not
// above a threshold of 1 and a float of 0.5 is not below 0.5. The not-equal row uses -1 to show
// that negative values count as different from 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorCondition,
    ::testing::Values(
        ConditionCase{"bool if", R"({"m_Name": "Aim", "m_Type": "Bool"})", R"({"m_Parameter": "Aim", "m_Mode": "If"})",
                      [](Animator& a) { a.SetBool("Aim", true); }, true},
        ConditionCase{"bool if-not", R"({"m_Name": "Aim", "m_Type": "Bool", "m_DefaultBool": true})",
                      R"({"m_Parameter": "Aim", "m_Mode": "IfNot"})", [](Animator& a) { a.SetBool("Aim", false); }, true},
        ConditionCase{"int equals (hit)", R"({"m_Name": "Death", "m_Type": "Int", "m_DefaultInt": -1})",
                      R"({"m_Parameter": "Death", "m_Mode": "Equals", "m_Threshold": 3})",
                      [](Animator& a) { a.SetInt(Animator::StringToHash("Death"), 3); }, true},
        ConditionCase{"int equals (miss)", R"({"m_Name": "Death", "m_Type": "Int", "m_DefaultInt": -1})",
                      R"({"m_Parameter": "Death", "m_Mode": "Equals", "m_Threshold": 3})",
                      [](Animator& a) { a.SetInt("Death", 2); }, false},
        ConditionCase{"int not-equal", R"({"m_Name": "Pose", "m_Type": "Int"})",
                      R"({"m_Parameter": "Pose", "m_Mode": "NotEqual", "m_Threshold": 0})",
                      [](Animator& a) { a.SetInt("Pose", -1); }, true},
        ConditionCase{"int greater", R"({"m_Name": "Count", "m_Type": "Int"})",
                      R"({"m_Parameter": "Count", "m_Mode": "Greater", "m_Threshold": 1})",
                      [](Animator& a) { a.SetInt("Count", 1); }, false},
        ConditionCase{"float greater", R"({"m_Name": "Speed", "m_Type": "Float"})",
                      R"({"m_Parameter": "Speed", "m_Mode": "Greater", "m_Threshold": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        ConditionCase{"float less", R"({"m_Name": "Speed", "m_Type": "Float", "m_DefaultFloat": 1})",
                      R"({"m_Parameter": "Speed", "m_Mode": "Less", "m_Threshold": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        ConditionCase{"trigger", R"({"m_Name": "Hit", "m_Type": "Trigger"})", R"({"m_Parameter": "Hit", "m_Mode": "If"})",
                      [](Animator& a) { a.SetTrigger("Hit"); }, true},
        ConditionCase{"reset trigger", R"({"m_Name": "Hit", "m_Type": "Trigger"})",
                      R"({"m_Parameter": "Hit", "m_Mode": "If"})",
                      [](Animator& a) {
                          a.SetTrigger("Hit");
                          // Both calls come before the step, so no transition ever sees the
                          // trigger set.
                          a.ResetTrigger("Hit");
                      },
                      false}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
        // must be unique. For example, "int equals (hit)" becomes "int_equals__hit_", which still
        // differs from the miss row.
        std::string name = param.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A -> B and B -> A on the same trigger: one SetTrigger must cause exactly one switch.
const char* kPingPong = R"({
  "m_Parameters": [{"m_Name": "Hit", "m_Type": "Trigger"}, {"m_Name": "Other", "m_Type": "Trigger"}],
  "m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "A", "m_Loop": true}, {"m_Name": "B", "m_Loop": true},
                                            {"m_Name": "C", "m_Loop": true}],
    "m_Transitions": [
      {"m_From": "A", "m_To": "B", "m_Duration": 0, "m_Conditions": [{"m_Parameter": "Hit", "m_Mode": "If"}]},
      {"m_From": "B", "m_To": "A", "m_Duration": 0, "m_Conditions": [{"m_Parameter": "Hit", "m_Mode": "If"}]},
      {"m_From": "C", "m_To": "A", "m_Duration": 0, "m_Conditions": [{"m_Parameter": "Other", "m_Mode": "If"}]}]}]})";

// Both directions test Hit, so a trigger left set would send the machine back again on a later
// step. Five steps give it ample chance to do so.
TEST_F(AnimatorFixture, ATriggerIsConsumedByTheTransitionItStarts) {
    Use(kPingPong);
    animator->SetTrigger("Hit");
    Step(0.1f, 5);
    EXPECT_EQ(Current(), "B");
    // GetBool reads a trigger too; false here shows that the switch used it up.
    EXPECT_FALSE(animator->GetBool("Hit"));
    animator->SetTrigger("Hit");
    Step(0.1f, 5);
    EXPECT_EQ(Current(), "A");
}

TEST_F(AnimatorFixture, ATriggerNoTransitionTestsStaysSet) {
    Use(kPingPong);
    animator->SetTrigger("Other");  // only C tests it; A plays
    Step(0.1f, 3);
    // Evaluating A's transitions does not clear triggers they don't mention, so Other waits
    // through all three steps.
    EXPECT_TRUE(animator->GetBool("Other"));
    animator->Play("C");
    Step(0.1f);  // Play applied; the waiting trigger takes C back to A in the same step
    EXPECT_EQ(Current(), "A");
    EXPECT_FALSE(animator->GetBool("Other"));
}

// The source "*" matches whatever state is playing, Die included, and Death stays at 1, so the
// condition holds on every step.
TEST_F(AnimatorFixture, AnyStateTransitionDoesNotRestartItsOwnTarget) {
    Use(R"({"m_Parameters": [{"m_Name": "Death", "m_Type": "Int"}],
      "m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "Idle", "m_Loop": true}, {"m_Name": "Die", "m_Length": 2}],
        "m_Transitions": [{"m_From": "*", "m_To": "Die", "m_Duration": 0,
                           "m_Conditions": [{"m_Parameter": "Death", "m_Mode": "Equals", "m_Threshold": 1}]}]}]})");
    animator->SetInt("Death", 1);
    // The first step enters Die at time 0 and the other two add 1.0 s of its 2 s length, giving
    // 0.5. Restarting on each step would leave it at 0.
    Step(0.5f, 3);
    EXPECT_EQ(Current(), "Die");
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);  // entered once, then ran on
}

TEST_F(AnimatorFixture, LoopingExitTimeFiresAtTheFirstPassOfTheExitTime) {
    Use(R"({"m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "Walk", "m_Loop": true}, {"m_Name": "Stop"}],
        "m_Transitions": [{"m_From": "Walk", "m_To": "Stop", "m_HasExitTime": true, "m_ExitTime": 0.75, "m_Duration": 0}]}]})");
    // Two steps reach 0.5, short of the exit time; the third lands exactly on 0.75, which must
    // already count as passed. Quarters are exact in binary floating point, so no rounding blurs
    // the comparison.
    Step(0.25f, 2);
    EXPECT_EQ(Current(), "Walk");
    Step(0.25f);
    EXPECT_EQ(Current(), "Stop");
}

TEST_F(AnimatorFixture, UnknownNamesAreIgnoredWithOneWarningEach) {
    Use(kPingPong);
    // Has to exist before the first bad call, or that warning would not be captured.
    engine::LogCapture capture;
    animator->SetFloat("Nope", 1.0f);
    // The repeated name must stay silent, whatever value is passed.
    animator->SetFloat("Nope", 2.0f);
    animator->Play("Missing");
    animator->SetBool("Hit", true);  // a trigger is not a bool
    Step(0.1f);
    int warnings = 0;
    for (const auto& line : capture.Lines()) warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
    // One each for Nope, for Missing and for setting the trigger Hit as a bool.
    EXPECT_EQ(warnings, 3);
    // Had SetBool set Hit after all, the step above would have taken A to B.
    EXPECT_EQ(Current(), "A");
}

}  // namespace
