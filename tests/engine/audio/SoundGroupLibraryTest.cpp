/*
 * Tests the JSON sound library loader from both sides. A complete library is written to a
 * temporary directory, loaded with LoadFile and compared field by field; then broken JSON goes
 * straight to Parse, and the messages are matched against a table. The result object tests true on
 * success and otherwise carries a list of errors. Messages about a field start with the file name
 * and the path of that field, such as "groups[0].volume".
 */
#include "engine/audio/SoundGroupLibrary.h"
#include "tests/engine/audio/WavTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

using namespace audio_test;

// Owns a fresh directory for one test and deletes it with everything in it at the end. Copying is
// off because two owners would both delete the same directory.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and the real name
        // can only be taken from it after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-audio-XXXXXX").string();
        // ADD_FAILURE fails the test without returning; the ASSERT macros cannot be used in a
        // constructor.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

TEST(SoundGroupLibrary, LoadsTonesWavsGroupsAndPlaylists) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "sounds");
    // The WAV's 44100 Hz differs from the library's 24000 Hz, so the test can tell that a file
    // clip keeps its own rate while tones take the library's.
    WriteFile(dir.path / "sounds" / "door.wav", WavBytes({0, 1000, 2000, 3000}, 1, 44100));
    WriteFile(dir.path / "audio.json", R"({
      "sampleRate": 24000,
      "clips": [
        { "name": "click", "tone": { "frequency": 880, "duration": 0.05, "waveform": "square", "volume": 0.3 } },
        { "name": "whoosh", "tone": { "frequency": 200, "endFrequency": 900, "duration": 0.25, "waveform": "noise" } },
        { "name": "door", "file": "sounds/door.wav" }
      ],
      "groups": [
        { "name": "ButtonClick", "voices": 2, "retrigger": "ignore",
          "variations": [ { "clip": "click" } ] },
        { "name": "Whoosh", "volume": 0.5, "variationMode": "sequence", "loop": true,
          "variations": [ { "name": "w1", "clip": "whoosh", "pitch": 1.2, "randomPitch": [-0.1, 0.1] },
                          { "name": "w2", "clip": "door", "volume": 0.7 } ] }
      ],
      "playlists": [ { "name": "Combat", "loop": false, "crossfade": 1.5,
                       "songs": [ "whoosh", { "group": "Whoosh", "volume": 0.8 } ] } ]
    })");
    SoundLibraryLoadResult result = SoundGroupLibrary::LoadFile(dir.path / "audio.json");
    // The streamed text is built only when the check fails, and it guards against a failed load
    // that left no errors.
    ASSERT_TRUE(result) << (result.errors.empty() ? "" : result.errors[0]);
    const SoundGroupLibrary& library = *result.library;

    const AudioClip* click = library.FindClip("click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->sampleRate, 24000);
    // 0.05 s at 24000 Hz is 1200 frames.
    EXPECT_EQ(click->FrameCount(), 1200);
    float peak = 0.0f;
    for (float s : click->samples) peak = std::max(peak, std::abs(s));
    // A square wave sits at plus or minus its volume, so the peak must be the 0.3 from the JSON.
    EXPECT_NEAR(peak, 0.3f, 1e-4f);
    EXPECT_EQ(library.FindClip("door")->sampleRate, 44100);

    const SoundGroup* button = library.FindGroup("ButtonClick");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_Voices, 2);
    EXPECT_EQ(button->m_Retrigger, Retrigger::Ignore);
    EXPECT_EQ(button->m_Variations.at(0).m_Name, "click") << "a variation is named after its clip by default";

    const SoundGroup* whoosh = library.FindGroup("Whoosh");
    ASSERT_NE(whoosh, nullptr);
    EXPECT_FLOAT_EQ(whoosh->m_Volume, 0.5f);
    EXPECT_TRUE(whoosh->m_Loop);
    EXPECT_EQ(whoosh->m_VariationMode, VariationMode::Sequence);
    EXPECT_FLOAT_EQ(whoosh->m_Variations[0].m_Pitch, 1.2f);
    EXPECT_FLOAT_EQ(whoosh->m_Variations[0].m_RandomPitchMin, -0.1f);
    EXPECT_FLOAT_EQ(whoosh->m_Variations[1].m_Volume, 0.7f);
    // FindVariation gives an index into m_Variations, here the second entry.
    EXPECT_EQ(whoosh->FindVariation("w2"), 1);

    const Playlist* combat = library.FindPlaylist("Combat");
    ASSERT_NE(combat, nullptr);
    EXPECT_FALSE(combat->m_Loop);
    EXPECT_FLOAT_EQ(combat->m_Crossfade, 1.5f);
    ASSERT_EQ(combat->m_Songs.size(), 2u);
    // A song written as a bare string is a clip name; the object form picks a group and can carry
    // its own volume.
    EXPECT_EQ(combat->m_Songs[0].m_Clip, "whoosh");
    EXPECT_EQ(combat->m_Songs[1].m_Group, "Whoosh");
    EXPECT_FLOAT_EQ(combat->m_Songs[1].m_Volume, 0.8f);
}

// One broken library and the message it must cause. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;  // the whole expected message after "audio.json: "
};

class BadLibrary : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLibrary, NamesTheFileAndTheField) {
    // The second argument is the name shown in messages. The third is the directory that clip
    // files are looked up in, which is why MissingWav expects "/nowhere/sounds/missing.wav".
    SoundLibraryLoadResult result = SoundGroupLibrary::Parse(GetParam().json, "content/audio.json", "/nowhere");
    EXPECT_FALSE(result);
    ASSERT_FALSE(result.errors.empty());
    const std::string expected = std::string("content/audio.json: ") + GetParam().error;
    bool found = false;
    // Any of the errors may match, because some cases break two rules: UnknownField also has an
    // empty variations list. Only the start is compared, so an entry may stop early, as HugeTone
    // does after "is outside".
    for (const std::string& e : result.errors) found = found || e.starts_with(expected);
    EXPECT_TRUE(found) << "expected \"" << expected << "\", got \"" << result.errors[0] << "\"";
}

constexpr const char* kTone = R"("tone": {"frequency": 440, "duration": 0.1})";

// Where a group or playlist is at fault, the JSON mostly defines a valid clip "c" too, so that the
// reference to it adds no error of its own. FrequencyAboveNyquist sets no sampleRate and meets a
// limit of 24000, half of a 48000 Hz rate. When adding a case, write the field path with
// zero-based indices, as in "playlists[0].songs[1]".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLibrary,
    ::testing::Values(
        BadCase{"NotJson", "{ \"groups\": [ ", "not valid JSON"},
        BadCase{"TopLevelArray", "[]", "(top level): expected an object, found array"},
        BadCase{"UnknownClip", R"({"groups": [{"name": "Shot", "variations": [{"clip": "boom"}]}]})",
                "groups[0].variations[0].clip: unknown clip \"boom\""},
        BadCase{"VolumeNotANumber",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "groups": [{"name": "G", "volume": "loud", "variations": [{"clip": "c"}]}]})",
                "groups[0].volume: expected a number, found string"},
        BadCase{"UnknownWaveform", R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1, "waveform": "sinus"}}]})",
                "clips[0].tone.waveform: \"sinus\" is not one of sine, square, triangle, saw, noise"},
        BadCase{"UnknownField", R"({"groups": [{"name": "G", "voluem": 1, "variations": []}]})",
                "groups[0].voluem: unknown field"},
        BadCase{"MissingName", R"({"clips": [{"tone": {"frequency": 440, "duration": 0.1}}]})", "clips[0].name: missing"},
        BadCase{"DuplicateGroup",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "groups": [{"name": "G", "variations": [{"clip": "c"}]}, {"name": "G", "variations": [{"clip": "c"}]}]})",
                "groups[1].name: duplicate name \"G\""},
        BadCase{"NoVariations", R"({"groups": [{"name": "G", "variations": []}]})",
                "groups[0].variations: needs at least one variation"},
        BadCase{"BadRetrigger",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "groups": [{"name": "G", "retrigger": "sometimes", "variations": [{"clip": "c"}]}]})",
                "groups[0].retrigger: \"sometimes\" is not one of stopOldest, ignore"},
        BadCase{"NegativeVoices",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "groups": [{"name": "G", "voices": -1, "variations": [{"clip": "c"}]}]})",
                "groups[0].voices: -1 is outside [0, 256]"},
        BadCase{"RandomPitchReversed",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "groups": [{"name": "G", "variations": [{"clip": "c", "randomPitch": [0.2, -0.2]}]}]})",
                "groups[0].variations[0].randomPitch: [0.2, -0.2] must have min <= max"},
        BadCase{"FrequencyAboveNyquist", R"({"clips": [{"name": "c", "tone": {"frequency": 30000, "duration": 0.1}}]})",
                "clips[0].tone.frequency: 30000 is outside [1, 24000]"},
        BadCase{"HugeTone", R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 1e9}}]})",
                "clips[0].tone.duration: 1000000000 is outside"},
        BadCase{"ToneAndFile", R"({"clips": [{"name": "c", "file": "a.wav", "tone": {}}]})",
                "clips[0]: needs exactly one of \"tone\" or \"file\""},
        BadCase{"MissingWav", R"({"clips": [{"name": "c", "file": "sounds/missing.wav"}]})",
                "clips[0].file: /nowhere/sounds/missing.wav: cannot be read"},
        BadCase{"UnknownSong",
                R"({"clips": [{"name": "c", "tone": {"frequency": 440, "duration": 0.1}}],
                    "playlists": [{"name": "P", "songs": ["c", "nope"]}]})",
                "playlists[0].songs[1]: unknown clip \"nope\""},
        BadCase{"SongWithBoth",
                R"({"playlists": [{"name": "P", "songs": [{"clip": "a", "group": "b"}]}]})",
                "playlists[0].songs[0]: needs exactly one of \"clip\" or \"group\""}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// Three separate faults in one text: the volume of -1, the unknown clip "x" and the unknown
// top-level field "extra". A parser that gave up at the first would report just one.
TEST(SoundGroupLibrary, ReportsEveryBadFieldAtOnce) {
    SoundLibraryLoadResult result = SoundGroupLibrary::Parse(
        R"({"groups": [{"name": "A", "volume": -1, "variations": [{"clip": "x"}]}], "extra": 1})", "a.json", "/");
    EXPECT_GE(result.errors.size(), 3u);
}

TEST(SoundGroupLibrary, AMissingFileIsNamed) {
    SoundLibraryLoadResult result = SoundGroupLibrary::LoadFile("/nonexistent/audio.json");
    EXPECT_FALSE(result);
    // With no text to parse there is exactly one error, and it names the path without a field.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "/nonexistent/audio.json: cannot be read");
}

}  // namespace
}  // namespace engine
