#include "AnimTestSupport.h"

namespace {

using animtest::AnimatorFixture;

// Reload (1 s, three events) fades into the looping Idle (2 s, one event) from 0.8 over 0.6 s.
const char* kReloadThenIdle = R"({
  "m_Layers": [{"m_Name": "Base", "m_States": [
    {"m_Name": "Reload", "m_Length": 1.0, "m_Events": [
      {"m_FunctionName": "Start", "m_NormalizedTime": 0.0},
      {"m_FunctionName": "Mid", "m_NormalizedTime": 0.5, "m_Int": 7},
      {"m_FunctionName": "End", "m_NormalizedTime": 1.0}]},
    {"m_Name": "Idle", "m_Length": 2.0, "m_Loop": true, "m_Events": [
      {"m_FunctionName": "Step", "m_NormalizedTime": 0.25}]}],
   "m_Transitions": [{"m_From": "Reload", "m_To": "Idle", "m_HasExitTime": true, "m_ExitTime": 0.8,
                      "m_Duration": 0.6}]}]})";

TEST_F(AnimatorFixture, EventsOfBothStatesFireOnceAcrossACrossFade) {
    Use(kReloadThenIdle);
    Step(1.0f / 60.0f, 60);  // into the fade: Reload at 1.0 + a frame, Idle fading in
    EXPECT_TRUE(animator->IsInTransition(0));
    Step(1.0f / 60.0f, 48);  // fade over, Idle at 0.5 of its first loop
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(log->names, (std::vector<std::string>{"Start@0", "Mid@7", "End@0", "Step@0"}));
}

TEST_F(AnimatorFixture, ACrossFadeIntoTheStatePlayingRunsBothCopiesOncePerPass) {
    Use(kReloadThenIdle);
    animator->Play("Idle");
    Step(0.4f, 1);   // Idle at 0.2
    animator->CrossFade("Idle", 1.0f);
    Step(0.2f, 5);   // old copy 0.2 -> 0.7 (one Step), new copy 0 -> 0.5 (one Step)
    EXPECT_EQ(log->Count("Step@0"), 2);
}

struct SpeedCase {
    const char* state;
    float speed;
    float dt;
    int frames;
    int start, mid, end, step;
};

class AnimatorSpeed : public AnimatorFixture, public ::testing::WithParamInterface<SpeedCase> {};

// The same states without the transition, so each plays on its own.
const char* kReloadAndIdle = R"({
  "m_Layers": [{"m_Name": "Base", "m_States": [
    {"m_Name": "Reload", "m_Length": 1.0, "m_Events": [
      {"m_FunctionName": "Start", "m_NormalizedTime": 0.0},
      {"m_FunctionName": "Mid", "m_NormalizedTime": 0.5, "m_Int": 7},
      {"m_FunctionName": "End", "m_NormalizedTime": 1.0}]},
    {"m_Name": "Idle", "m_Length": 2.0, "m_Loop": true, "m_Events": [
      {"m_FunctionName": "Step", "m_NormalizedTime": 0.25}]}]}]})";

TEST_P(AnimatorSpeed, EveryPassedEventFiresOncePerPass) {
    const SpeedCase& c = GetParam();
    Use(kReloadAndIdle);
    animator->Play(c.state);
    animator->SetSpeed(c.speed);
    Step(c.dt, c.frames);
    EXPECT_EQ(log->Count("Start@0"), c.start);
    EXPECT_EQ(log->Count("Mid@7"), c.mid);
    EXPECT_EQ(log->Count("End@0"), c.end);
    EXPECT_EQ(log->Count("Step@0"), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorSpeed,
    ::testing::Values(
        // 10x: a third of Reload per 30 fps frame; long after its end nothing fires again
        SpeedCase{"Reload", 10.0f, 1.0f / 30.0f, 30, 1, 1, 1, 0},
        // one frame jumps over all three events (and far past the end)
        SpeedCase{"Reload", 10.0f, 0.25f, 1, 1, 1, 1, 0},
        // looping Idle at 10x for 1 s: five loops, one Step each
        SpeedCase{"Idle", 10.0f, 1.0f / 60.0f, 60, 0, 0, 0, 5},
        // a single frame spanning 2.5 loops passes Step at 0.25, 1.25 and 2.25
        SpeedCase{"Idle", 10.0f, 0.5f, 1, 0, 0, 0, 3}));

TEST_F(AnimatorFixture, BackwardPlaybackPassesEventsInReverse) {
    Use(kReloadAndIdle);
    animator->Play("Reload", 0, 1.0f);
    animator->SetSpeed(-1.0f);
    Step(0.1f, 12);
    EXPECT_EQ(log->names, (std::vector<std::string>{"End@0", "Mid@7", "Start@0"}));
}

TEST_F(AnimatorFixture, EventsGoOnlyToEnabledReceiversOnTheObject) {
    Use(kReloadThenIdle);
    auto* second = object->AddComponent<animtest::EventLog>();
    second->SetEnabled(false);
    auto& other = world.CreateObject("Elsewhere");
    auto* elsewhere = other.AddComponent<animtest::EventLog>();
    Step(0.3f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"Start@0"}));
    EXPECT_TRUE(second->names.empty());
    EXPECT_TRUE(elsewhere->names.empty());
}

}  // namespace
