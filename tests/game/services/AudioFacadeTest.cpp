// The audio facade on a mixer of its own whose clock the test moves: delays count from now on the audio
// clock, chains start at the first clip's end, and the sound switch silences effects and music.
#include "engine/audio/AudioEngine.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Dorvane::AudioManager;

// The clip lengths matter to the tests: "beep" lasts 0.25 s, which is where a chained sound
// starts. "Head" has two variations so that index 1 exists.
constexpr const char* kLibrary = R"({
  "sampleRate": 48000,
  "clips": [ { "name": "beep", "tone": { "frequency": 440, "duration": 0.25 } },
             { "name": "song", "tone": { "frequency": 110, "duration": 2.0 } } ],
  "groups": [ { "name": "Click", "variations": [ { "name": "a", "clip": "beep" } ] },
              { "name": "Head", "variations": [ { "name": "a", "clip": "beep" }, { "name": "b", "clip": "beep" } ] },
              { "name": "Loop", "variations": [ { "name": "a", "clip": "beep" } ] } ],
  "playlists": [ { "name": "Combat", "loop": true, "songs": [ "song" ] } ]
})";

// Keeps every record the mixer reports, so a test can look at start times without listening to
// output.
class Recorder final : public engine::AudioRecorder {
public:
    void Record(const engine::AudioRecord& record) override { records.push_back(record); }
    // The voices scheduled for a later start.
    std::vector<engine::AudioRecord> Scheduled() const {
        // A record counts only if it was scheduled and its frame lies after now, so sounds that
        // start at once are left out. The result depends on now being current; AdvanceSeconds sees
        // to that.
        std::vector<engine::AudioRecord> out;
        for (const auto& r : records)
            if (r.kind == engine::AudioRecordKind::Scheduled && r.time > 0.0 && r.frame > now) out.push_back(r);
        return out;
    }
    std::vector<engine::AudioRecord> records;
    std::int64_t now = 0;
};

// Wires a manager to a private mixer. Two clocks are in play: AdvanceSeconds moves the audio
// clock, which delays are measured on, and the harness steps game time, which playlist fades
// follow.
class AudioFacade : public ::testing::Test {
protected:
    AudioFacade() {
        auto loaded = engine::SoundGroupLibrary::Parse(kLibrary, "test sounds", ".");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        mixer.SetLibrary(loaded.library);
        mixer.SetRecorder(&recorder);
        // Must be set before the manager is created, so that it takes this mixer from the start.
        AudioManager::MixerOverride = &mixer;
        manager = MakeManager("AudioManager");
    }
    // Detaches the recorder first, so the teardown of the world and the mixer that follows is not
    // recorded.
    ~AudioFacade() override { mixer.SetRecorder(nullptr); }

    AudioManager* MakeManager(const char* name) {
        engine::SceneObject& object = h.GetWorld().CreateObject(name);
        auto* made = object.AddComponent<AudioManager>();
        made->m_ButtonSFX = "Click";
        made->m_HeadShotSFX = "Head";
        return made;
    }
    void AdvanceSeconds(double seconds) {
        // Converts seconds to whole frames, dropping any fraction: 3.0 s at 48000 is 144000
        // frames.
        mixer.Advance(static_cast<std::int64_t>(seconds * mixer.SampleRate()));
        recorder.now = mixer.SampleClock();
    }

    // The mixer outlives the world, whose manager lets go of its playlists when it goes.
    Recorder recorder;
    // Members are destroyed in reverse order, so the harness with its world goes first, then the
    // mixer, then the recorder.
    engine::AudioEngine mixer;
    engine::testing::Harness h;
    AudioManager* manager = nullptr;
};

TEST_F(AudioFacade, DelayedSoundsStartAtClockNowPlusTheDelay) {
    // The clock is moved off zero first; otherwise a start time given relative to now and one
    // given in absolute time would look the same.
    AdvanceSeconds(3.0);
    AudioManager::PlayHeadShot();
    AudioManager::PlayDelayed("Click", 1.5);
    const auto scheduled = recorder.Scheduled();
    // Records come in call order: the headshot's delayed sound at 3.0 + 0.5, then the click at 3.0
    // + 1.5.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_NEAR(scheduled[0].time, 3.5, 1e-6) << "the headshot confirmation is half a second after the hit";
    EXPECT_NEAR(scheduled[1].time, 4.5, 1e-6);
}

TEST_F(AudioFacade, AChainStartsWhenTheFirstClipEndsPlusTheExtraDelay) {
    AdvanceSeconds(1.0);
    // "Click" plays at once and so is not among the scheduled voices; only "Loop" is, at 1.0 +
    // 0.25 + 0.1 = 1.35 s.
    AudioManager::PlayChainAudio("Click", "Loop", 0.1f);
    const auto scheduled = recorder.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].group, "Loop");
    EXPECT_NEAR(scheduled[0].time, 1.0 + 0.25 + 0.1, 1e-3);
}

TEST_F(AudioFacade, SoundOffSilencesEffectsAndMutesMusicThroughTheMasterVolume) {
    AudioManager::StartPlaylist("Combat", 0.2f);
    AudioManager::SetAsEnabled(false);
    EXPECT_FALSE(AudioManager::AudioEnabled());
    // Counted after the playlist has started, so music cannot be mistaken for an effect that
    // slipped through.
    const int voices = mixer.VoiceCount();
    AudioManager::ButtonClick();
    AudioManager::Play("Click", 1.0f);
    AudioManager::PlayDelayed("Click", 0.5);
    AudioManager::PlayHeadShot();
    AudioManager::PlayVariation("Head", 1, 1.0f);
    EXPECT_EQ(mixer.VoiceCount(), voices);
    // Switching sound off mutes the music but does not stop it. The playlist keeps running at
    // volume 0, so switching sound on again needs no restart.
    EXPECT_TRUE(AudioManager::IsPlaylistPlaying("Combat"));
    EXPECT_FLOAT_EQ(mixer.PlaylistMasterVolume(), 0.0f);

    AudioManager::SetAsEnabled(true);
    EXPECT_FLOAT_EQ(mixer.PlaylistMasterVolume(), 0.6f);
    AudioManager::ButtonClick();
    // Exactly one more voice: the effects requested while sound was off are dropped, not saved up
    // and played later.
    EXPECT_EQ(mixer.VoiceCount(), voices + 1);
}

TEST_F(AudioFacade, ASecondManagerRemovesItselfAndKeepsTheFirstOnesGroups) {
    AudioManager* second = MakeManager("Later AudioManager");
    (void)second;
    // The static instance still points at the first manager, so calls through the facade keep
    // using it.
    EXPECT_EQ(AudioManager::Instance, manager);
    EXPECT_EQ(AudioManager::Instance->m_HeadShotSFX, "Head");
}

TEST_F(AudioFacade, AStoppedPlaylistStopsAfterItsFadeEvenThroughAKillAllButARestartWins) {
    AudioManager::StartPlaylist("Combat", 0.2f);
    AudioManager::StopPlaylist("Combat", 0.3f);
    engine::Tweens::KillAll();  // the scene loader at the mission's end
    // Stepping 0.4 s passes the 0.3 s fade. The stop must not hang on a tween that the kill
    // removes, or the music would play on into the next scene.
    h.StepSeconds(0.4);
    EXPECT_FALSE(AudioManager::IsPlaylistPlaying("Combat"));

    AudioManager::StartPlaylist("Combat", 0.2f);
    // No time passes between the stop and the restart, so the stop is still pending when the
    // playlist starts again, and it must not take effect when the fade would have ended.
    AudioManager::StopPlaylist("Combat", 0.3f);
    AudioManager::StartPlaylist("Combat", 0.2f);  // a revive within the fade
    h.StepSeconds(0.4);
    EXPECT_TRUE(AudioManager::IsPlaylistPlaying("Combat"));
}

TEST_F(AudioFacade, GroupNamesThatMeanNoGroup) {
    EXPECT_FALSE(AudioManager::Exists(""));
    // This name is treated like an empty one: it stands for no group, so nothing should be played
    // for it.
    EXPECT_FALSE(AudioManager::Exists("[Uncategorized]"));
    EXPECT_TRUE(AudioManager::Exists("Click"));
}

}  // namespace
