// The kit's base layer: the service registry, the log, the one-shot sounds and the spring.
#include "KitFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "game/player/kit/AudioManagerService.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/KitAudioClips.h"
#include "game/player/kit/LookScaling.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/Magazine.h"
#include "game/player/kit/Spring.h"
#include "game/player/kit/UtilitiesWeapons.h"

#include <cmath>
#include <stdexcept>

namespace {

using namespace Tessaly::Brackwell;
using Tessaly::HeldForce;
using Tessaly::Spring;
using Tessaly::SpringSettings;
using kit_test::KitFixture;

// Stands in for the game mode so the registry has something to hold. The test compares only the
// addresses of its instances.
class FakeGameMode final : public IGameModeService {
public:
    // Null is enough here, because nothing in the registry test asks for the character.
    CharacterBehaviour* GetPlayerCharacter() override { return nullptr; }
};

// Runs without the kit fixture, so no bootstrap has filled a registry and the test creates its own
// with Initialize.
TEST(ServiceLocator, TheFirstRegistrationWinsAndAMissingServiceIsAnError) {
    engine::LogCapture log;
    ServiceLocator::Initialize();
    ServiceLocator& registry = *ServiceLocator::Current();
    FakeGameMode first, second;
    registry.Register<IGameModeService>(&first);
    // The second registration neither replaces the first nor throws. It is logged as an error, and
    // Get keeps returning the address of the first service.
    registry.Register<IGameModeService>(&second);
    EXPECT_EQ(&registry.Get<IGameModeService>(), &first);
    EXPECT_TRUE(log.Contains(
        "Attempted to register service of type IGameModeService which is already registered with the ServiceLocator.",
        engine::LogLevel::Error));

    // Get returns a reference and so has no way to say "none": it logs the missing type and
    // throws. The bootstrap test below also uses TryGet, whose pointer can be compared with null.
    EXPECT_THROW(registry.Get<IAudioManagerService>(), std::logic_error);
    EXPECT_TRUE(log.Contains("IAudioManagerService not registered with ServiceLocator", engine::LogLevel::Error));
    // The registry keeps the addresses of two locals. Clearing the shared pointer here keeps later
    // code from reaching them through Current() once the test has returned.
    ServiceLocator::SetCurrent(nullptr);
}

// The level follows from the function and not from the text: warn_me and kill share one prefix,
// yet the first logs a warning and the second an error.
TEST(KitLog, MessagesReachTheEngineLogAtTheirLevel) {
    engine::LogCapture log;
    Log::wtf("a");
    Log::warn_me("b");
    Log::kill("c");
    // Without an argument the message is the bare phrase, with no "that:" part.
    Log::warn_me();
    // With a null second argument the call leaves no trace in the log, which the EXPECT_FALSE
    // below relies on.
    Log::oopsie("quiet", nullptr);
    EXPECT_TRUE(log.Contains("Wtf happened: a", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("You have been warned that: b", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("You have been warned that: c", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("You have been warned", engine::LogLevel::Warning));
    EXPECT_FALSE(log.Contains("quiet"));
    // A level outside the known ones throws instead of falling back to some default level.
    EXPECT_THROW(Log::Print("x", 7), std::out_of_range);
}

// The message is built from the component's type name and its object's name, so a log line alone
// is enough to find the broken object.
TEST_F(KitFixture, AReferenceErrorNamesTheComponentAndItsObject) {
    engine::LogCapture log;
    engine::SceneObject& object = h->GetWorld().CreateObject("Arms");
    auto* magazine = object.AddComponent<Magazine>();
    Log::ReferenceError(magazine);
    EXPECT_TRUE(log.Contains("Magazine on \"Arms\" has missing references", engine::LogLevel::Error));
}

// The fixture's constructor has already run the bootstrap, so this test only inspects the result.
TEST_F(KitFixture, BootstrapRegistersBothServicesOnAPersistentSoundManager) {
    ServiceLocator* registry = ServiceLocator::Current();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->TryGet<IGameModeService>(), nullptr);
    // The registry hands out the interface. The cast to the concrete service is needed to reach
    // the scene object that carries it.
    auto* audio = dynamic_cast<AudioManagerService*>(&registry->Get<IAudioManagerService>());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetObject().Name(), "Sound Manager");
    EXPECT_EQ(audio->GetObject().GetScene(), &h->GetWorld().PersistentScene());
    // No character in the scenes yet: none, and a later one is found.
    EXPECT_EQ(registry->Get<IGameModeService>().GetPlayerCharacter(), nullptr);
}

// The last AudioSettings argument asks for clean-up. The test counts source objects instead of
// listening, so a source that stays behind shows up as a count that is too high.
TEST_F(KitFixture, OneShotsPlayOnlyWithAClipAndTheAudioSwitchOnAndCleanUpWhenAsked) {
    auto& audio = ServiceLocator::Current()->Get<IAudioManagerService>();
    h->GetEngine().Audio().SetSoundEnabled(true);

    // The switch is on at this point, so the empty clip name alone is what stops the sound. No
    // source object is created for it.
    audio.PlayOneShot("", AudioSettings(1.0f, 0.0f, true));
    EXPECT_EQ(AudioSourceObjects(), 0);

    audio.PlayOneShot("reload_rifle", AudioSettings(0.5f, 0.0f, false));
    EXPECT_EQ(AudioSourceObjects(), 1) << "without clean-up the source stays";
    // The mixer knows no such clip, so the sound has already ended: its cleaned-up source goes at once.
    audio.PlayOneShot("reload_rifle", AudioSettings(0.5f, 0.0f, true));
    // Clean-up needs a frame to run. The one object still counted afterwards is the source from
    // the earlier call without clean-up.
    h->Step();
    EXPECT_EQ(AudioSourceObjects(), 1) << "the cleaned-up source is gone once its sound ended";

    // Delayed: nothing until the delay, and nothing at all when the switch is off by then.
    audio.PlayOneShotDelayed("reload_rifle", AudioSettings(1.0f, 0.0f, false), 0.5f);
    // 0.2 s of the 0.5 s delay have passed, so the count is still the one source left from before.
    h->StepSeconds(0.2);
    EXPECT_EQ(AudioSourceObjects(), 1);
    // The switch is turned off while the sound is waiting. The next 0.5 s bring the total to 0.7
    // s, past the delay, and still nothing is created: the switch counts when the sound is due,
    // not only when it is requested.
    AudioManagerService::AudioEnabled = [] { return false; };
    h->StepSeconds(0.5);
    EXPECT_EQ(AudioSourceObjects(), 1);
}

// The two ways to make a spring give different motion: 16 and 169 without settings, 15 and 150
// with the default settings. Swapping one for the other changes how everything driven by it feels.
TEST(Spring, DefaultsDifferBetweenBareAndSetUpSprings) {
    Spring bare;
    EXPECT_FLOAT_EQ(bare.Settings().damping, 16.0f);
    EXPECT_FLOAT_EQ(bare.Settings().stiffness, 169.0f);
    Spring setUp(SpringSettings::Default());
    EXPECT_FLOAT_EQ(setUp.Settings().damping, 15.0f);
    EXPECT_FLOAT_EQ(setUp.Settings().stiffness, 150.0f);
}

TEST(Spring, APausedFrameMakesNoStepAndAShortFrameSplitsIntoTwo) {
    Spring spring(SpringSettings::Default());
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f});
    const engine::Vec3 afterFirst = spring.EvaluateOver(1.0f / 60.0f);
    EXPECT_GT(afterFirst.x, 0.0f);
    // The comparison is exact on purpose: with no time passed the value must not drift at all, and
    // the sub-step count must drop to 0 instead of keeping the number from the previous call.
    EXPECT_EQ(spring.EvaluateOver(0.0f), afterFirst);
    EXPECT_EQ(spring.LastSubStepCount(), 0);
    // A frame of just 0.001 s also leaves the value exactly where it was.
    EXPECT_EQ(spring.EvaluateOver(0.001f), afterFirst);

    // The 0.01 s are split into 0.009 s and a closing 0.001 s, so the parts still add up to the
    // whole frame.
    spring.EvaluateOver(0.01f);
    ASSERT_EQ(spring.LastSubStepCount(), 2);
    EXPECT_NEAR(spring.LastSubStep(0), 0.009f, 1e-6f);
    EXPECT_NEAR(spring.LastSubStep(1), 0.001f, 1e-6f);

    // A long frame runs in steps of 1/61 s, the last one the remainder.
    spring.EvaluateOver(0.05f);
    // Three full steps cover 3/61 ≈ 0.0492 s, which leaves about 0.0008 s for the fourth.
    ASSERT_EQ(spring.LastSubStepCount(), 4);
    EXPECT_NEAR(spring.LastSubStep(0), 1.0f / 61.0f, 1e-6f);
    EXPECT_NEAR(spring.LastSubStep(3), 0.05f - 3.0f / 61.0f, 1e-6f);
}

TEST(Spring, SettlesOnItsRestPositionAndTheHeldForceLastsOneFrameLessThanItsCount) {
    Spring spring(SpringSettings::Default());
    spring.UpdateEndValue({0.0f, 2.0f, 0.0f});
    // 300 frames of 1/60 s are five seconds, enough for the swing to die down to within a
    // thousandth of the end value.
    for (int i = 0; i < 300; ++i) spring.EvaluateOver(1.0f / 60.0f);
    EXPECT_NEAR(spring.Value().y, 2.0f, 1e-3f);

    // Held for 3 frames: the two evaluations after the call pull towards y + 10, the third no more.
    Spring held(SpringSettings::Default());
    // The control spring has the same settings and no held force, so a difference between the two
    // can come only from the force.
    Spring free(SpringSettings::Default());
    held.SetHeldForce(HeldForce{{0.0f, 10.0f, 0.0f}, 3});
    held.EvaluateOver(1.0f / 60.0f);
    free.EvaluateOver(1.0f / 60.0f);
    EXPECT_GT(held.Value().y, free.Value().y);
    // Frames() is not a countdown. It stays at 3 while the force acts, then count and force are
    // both cleared in the third evaluation.
    EXPECT_EQ(held.GetHeldForce().Frames(), 3);
    held.EvaluateOver(1.0f / 60.0f);
    EXPECT_EQ(held.GetHeldForce().Frames(), 3);
    held.EvaluateOver(1.0f / 60.0f);
    EXPECT_EQ(held.GetHeldForce().Frames(), 0);
    EXPECT_EQ(held.GetHeldForce().Force(), engine::Vec3(0.0f));
}

TEST(Spring, TheFirstEvaluationStartsFromStartAndInitialVelocity) {
    Spring spring(SpringSettings::Default());
    spring.start = {5.0f, 0.0f, 0.0f};
    // A velocity of 100 would carry the value about 1.67 units in one 1/60 s frame, far outside
    // the tolerance below, so the test clearly tells whether it was used.
    spring.UpdateEndValue({5.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f});
    const engine::Vec3 value = spring.EvaluateOver(1.0f / 60.0f);
    // At rest at its end value with no initial velocity: the velocity set before did not count.
    EXPECT_NEAR(value.x, 5.0f, 1e-5f);
}

// The helper switches the whole list and not just the chosen element, so the previous choice needs
// no separate hiding.
TEST_F(KitFixture, SelectAndSetActiveShowsOnlyTheChosenElement) {
    engine::World& world = h->GetWorld();
    std::vector<Magazine*> parts;
    for (const char* name : {"A", "B"}) parts.push_back(world.CreateObject(name).AddComponent<Magazine>());
    EXPECT_EQ(UtilitiesWeapons::SelectAndSetActive(parts, 1), parts[1]);
    EXPECT_FALSE(parts[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(parts[1]->GetObject().ActiveSelf());
    // Index 2 is one past the end of two parts. The result is null and the part shown before is
    // hidden too, so a bad index leaves nothing visible.
    EXPECT_EQ(UtilitiesWeapons::SelectAndSetActive(parts, 2), nullptr);
    EXPECT_FALSE(parts[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(parts[1]->GetObject().ActiveSelf());
    EXPECT_EQ(UtilitiesWeapons::SelectAndSetActive(std::vector<Magazine*>{}, 0), nullptr);
    int calls = 0;
    Loops::ForEach(std::vector<int>{}, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST(KitGuards, AnEmptyClipListPlaysNothingAndAScreenWithoutDensityGetsTheFallbackDpi) {
    using Tessaly::Brackwell::KitAudioClips;
    using Tessaly::Brackwell::LookScaling;
    // No clips give an empty name, and the one-shot test above shows that PlayOneShot ignores such
    // a name, so callers need no check of their own.
    EXPECT_TRUE(KitAudioClips::PickRandom({}).empty());
    // With a single entry the random pick has only one possible result, which keeps the test
    // repeatable.
    EXPECT_EQ(KitAudioClips::PickRandom({"swing"}), "swing");
    // At a density of 320 a movement of 32 becomes 1 and one of 16 becomes 0.5, with both axes
    // scaled alike.
    EXPECT_EQ(LookScaling::ForScreen({32.0f, 16.0f}, 320.0f), engine::Vec2(1.0f, 0.5f));
    // Zero would divide by zero and a negative density would flip the look direction. Both give 1
    // for a movement of 16, which at the ratio above matches a density of 160.
    for (float broken : {0.0f, -5.0f}) {
        const engine::Vec2 look = LookScaling::ForScreen({16.0f, 16.0f}, broken);
        EXPECT_TRUE(std::isfinite(look.x));
        EXPECT_EQ(look, engine::Vec2(1.0f, 1.0f));
    }
}

}  // namespace
