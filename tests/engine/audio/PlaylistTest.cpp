/*
 * Plays playlists on a real AudioEngine and checks which song starts on which exact frame, and
 * what the mixed samples add up to. Build sets up the library and the "Combat" controller and has
 * to run before a test uses `controller`; the last test makes its own library instead. Time passes
 * through backend.AdvanceFrames, backend.Update in seconds, or MixLeft, which also hands back the
 * samples. Afterwards the records kept by the backend tell what the engine did.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace audio_test;

// Two songs: "a" lasts 0.5 s (24000 frames), "b" 0.25 s (12000 frames).
class PlaylistTest : public ::testing::Test {
protected:
    // Both songs hold 1.0 at volume 1, so a mixed sample reads directly as the music's gain; the
    // click adds a distinct 0.5 for one second.
    void Build(bool loop, float crossfade) {
        auto library = std::make_shared<SoundGroupLibrary>();
        library->AddClip(ConstantClip("a", 24000));
        library->AddClip(ConstantClip("b", 12000));
        library->AddGroup(Group("Click", {ConstantClip("click", kRate, 0.5f)}));
        Playlist list;
        list.m_Name = "Combat";
        list.m_Loop = loop;
        list.m_Crossfade = crossfade;
        list.m_Songs = {PlaylistSong{"a", "", 1.0f}, PlaylistSong{"b", "", 1.0f}};
        library->AddPlaylist(list);
        engine.SetLibrary(library);
        controller = engine.CreatePlaylistController("Combat");
        ASSERT_TRUE(controller);
    }

    // Comparing the whole list also catches a song that started once too often or not at all.
    std::vector<std::pair<std::string, std::int64_t>> Songs() const {
        std::vector<std::pair<std::string, std::int64_t>> songs;
        for (const AudioRecord& r : backend.RecordsOf(AudioRecordKind::PlaylistSong)) songs.emplace_back(r.clip, r.frame);
        return songs;
    }

    // Declared before the backend, which is built from a reference to it; members are destroyed in
    // reverse order, so the engine outlives the backend.
    AudioEngine engine;
    RecordingAudioBackend backend{engine};
    PlaylistHandle controller;
};

using SongList = std::vector<std::pair<std::string, std::int64_t>>;

TEST_F(PlaylistTest, SongsFollowWithoutAGapAndLoop) {
    Build(true, 0.0f);
    // Starting at frame 100 shows that the records count on the engine's clock, not from the start
    // of the playlist.
    backend.AdvanceFrames(100);
    engine.RestartPlaylist(controller);
    // 80 updates of 1/60 s are 64000 frames, ending near frame 64100. The fourth song starts at
    // 60100 and would end at 72100, so "b" (index 1) is still current.
    for (int i = 0; i < 80; ++i) backend.Update(1.0 / 60.0);
    EXPECT_EQ(Songs(), (SongList{{"a", 100}, {"b", 24100}, {"a", 36100}, {"b", 60100}}));
    EXPECT_TRUE(engine.IsPlaylistPlaying(controller));
    EXPECT_EQ(engine.CurrentSong(controller), 1);

    // No gap at the seam: every frame around it is full.
    engine.RestartPlaylist(controller);
    // Leaves 10 frames of "a", so the 20 mixed next take half from each side of the change to "b".
    backend.AdvanceFrames(24000 - 10);
    std::vector<float> seam = MixLeft(engine, 20);
    for (float sample : seam) EXPECT_FLOAT_EQ(sample, 1.0f);
}

TEST_F(PlaylistTest, WithoutLoopItStopsAfterTheLastSong) {
    Build(false, 0.0f);
    engine.RestartPlaylist(controller);
    // One second is 48000 frames, past the 36000 that both songs last together.
    backend.Update(1.0);
    EXPECT_EQ(Songs(), (SongList{{"a", 0}, {"b", 24000}}));
    EXPECT_FALSE(engine.IsPlaylistPlaying(controller));
    EXPECT_EQ(engine.CurrentSong(controller), -1);
    auto stopped = backend.RecordsOf(AudioRecordKind::PlaylistStopped);
    ASSERT_EQ(stopped.size(), 1u);
    // Song starts must match to the frame, but the stop may be recorded up to 255 frames after the
    // music ends.
    EXPECT_GE(stopped[0].frame, 36000);
    EXPECT_LT(stopped[0].frame, 36000 + 256);
}

TEST_F(PlaylistTest, CrossfadeOverlapsTheSongs) {
    Build(true, 0.1f);  // 4800 frames
    engine.RestartPlaylist(controller);
    std::vector<float> left = MixLeft(engine, 30000);
    // The 30000 frames also reach the next "a" at 26400, so only the second entry is compared.
    EXPECT_EQ(Songs().at(1), (std::pair<std::string, std::int64_t>{"b", 24000 - 4800}));
    // Equal linear ramps keep the sum flat across the crossfade.
    for (int i = 19200; i < 24000; i += 400) EXPECT_NEAR(left[static_cast<std::size_t>(i)], 1.0f, 1e-3f) << i;
    auto aStops = backend.RecordsOf(AudioRecordKind::Stopped);
    ASSERT_FALSE(aStops.empty());
    EXPECT_EQ(aStops[0].clip, "a");
    EXPECT_EQ(aStops[0].reason, StopReason::FadedOut);
    // The fade starts at 19200 and takes 4800 frames, so it finishes exactly where the clip itself
    // would end.
    EXPECT_EQ(aStops[0].frame, 24000);
}

TEST_F(PlaylistTest, NextAndPreviousJumpNowAndWrapWhenLooping) {
    Build(true, 0.0f);
    engine.RestartPlaylist(controller);
    backend.AdvanceFrames(4800);
    engine.NextSong(controller);
    EXPECT_EQ(engine.CurrentSong(controller), 1);
    backend.AdvanceFrames(1000);
    engine.PreviousSong(controller);
    EXPECT_EQ(engine.CurrentSong(controller), 0);
    engine.PreviousSong(controller);
    EXPECT_EQ(engine.CurrentSong(controller), 1) << "before the first song comes the last";
    // The second PreviousSong came with no frames between, so "a" and "b" both start at 5800. That
    // "b" runs its full 12000 frames and "a" follows at 17800, just inside these 12010.
    backend.AdvanceFrames(12000 + 10);
    EXPECT_EQ(Songs(), (SongList{{"a", 0}, {"b", 4800}, {"a", 5800}, {"b", 5800}, {"a", 17800}}));
}

TEST_F(PlaylistTest, MasterPlaylistVolumeScalesMusicOnly) {
    Build(true, 0.0f);
    engine.RestartPlaylist(controller);
    VoiceHandle click = engine.Play("Click");  // 0.5 on every frame

    engine.SetPlaylistMasterVolume(0.0f);
    // This first block is thrown away, so the next one is read after the volume change has taken
    // effect.
    MixLeft(engine, 256);
    EXPECT_FLOAT_EQ(MixLeft(engine, 256)[100], 0.5f) << "music silent, effects untouched";
    EXPECT_TRUE(engine.IsPlaylistPlaying(controller)) << "a muted playlist keeps running";

    engine.SetPlaylistMasterVolume(0.6f);
    MixLeft(engine, 256);
    EXPECT_FLOAT_EQ(MixLeft(engine, 256)[100], 0.5f + 0.6f);

    engine.Stop(click);
    engine.SetPlaylistVolume(controller, 0.5f);
    MixLeft(engine, 256);
    // Master and controller volume multiply: 1.0 * 0.6 * 0.5 = 0.3, with the click gone.
    EXPECT_FLOAT_EQ(MixLeft(engine, 256)[100], 0.3f);
}

TEST_F(PlaylistTest, ControllerVolumeFadesOnTheSampleClock) {
    Build(true, 0.0f);
    engine.SetPlaylistVolume(controller, 0.0f);
    engine.RestartPlaylist(controller);
    engine.FadePlaylistVolume(controller, 1.0f, 0.2f);  // 9600 frames
    // A single mix spans the whole fade, so the ramp has to move inside one call. Frame 4800 is
    // half way, and 11000 lies past the end at 9600.
    std::vector<float> left = MixLeft(engine, 12000);
    EXPECT_NEAR(left[4800], 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(left[11000], 1.0f);
    EXPECT_FLOAT_EQ(engine.PlaylistVolume(controller), 1.0f);

    engine.FadePlaylistVolume(controller, 0.0f, 0.1f);
    backend.AdvanceFrames(4800);
    EXPECT_FLOAT_EQ(engine.PlaylistVolume(controller), 0.0f);
    engine.StopPlaylist(controller);
    EXPECT_FALSE(engine.IsPlaylistPlaying(controller));
    EXPECT_EQ(engine.VoiceCount(), 0);
}

TEST_F(PlaylistTest, GroupSongsTakeTheirVariationsInTurn) {
    auto library = std::make_shared<SoundGroupLibrary>();
    library->AddGroup(Group("Music", {ConstantClip("m1", 4800), ConstantClip("m2", 4800)}));
    Playlist list;
    list.m_Name = "Menu";
    // The one song names a group instead of a clip, so each pass of the loop takes the group's
    // next variation.
    list.m_Songs = {PlaylistSong{"", "Music", 1.0f}};
    library->AddPlaylist(list);
    engine.SetLibrary(library);
    PlaylistHandle menu = engine.CreatePlaylistController("Menu");
    engine.RestartPlaylist(menu);
    backend.AdvanceFrames(4800 * 3 + 10);
    EXPECT_EQ(Songs(), (SongList{{"m1", 0}, {"m2", 4800}, {"m1", 9600}, {"m2", 14400}}));
    EXPECT_FALSE(engine.CreatePlaylistController("Nope"));
}

}  // namespace
}  // namespace engine
