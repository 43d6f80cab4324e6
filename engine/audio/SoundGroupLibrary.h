#pragma once
// The sounds a game knows: clips, sound groups and playlists, usually read from one JSON file:
//
//   { "sampleRate": 48000,
//     "clips":  [ { "name": "click", "tone": { "frequency": 880, "duration": 0.05, "waveform": "square" } },
//                 { "name": "shot",  "file": "sounds/shot.wav" } ],
//     "groups": [ { "name": "ButtonClick", "volume": 1, "voices": 2, "retrigger": "stopOldest",
//                   "variationMode": "random", "loop": false,
//                   "variations": [ { "name": "a", "clip": "click", "volume": 1, "pitch": 1,
//                                     "randomPitch": [-0.05, 0.05] } ] } ],
//     "playlists": [ { "name": "Combat", "loop": true, "crossfade": 1.5,
//                      "songs": [ "music_a", { "group": "Stingers", "volume": 0.8 } ] } ] }
//
// A plain string song names a clip. WAV paths are relative to the JSON file. Every error names the
// file and the field.
#include "engine/audio/SoundGroup.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundGroupLibrary;

struct SoundLibraryLoadResult {
    std::shared_ptr<SoundGroupLibrary> library;  // empty when there are errors
    std::vector<std::string> errors;
    explicit operator bool() const { return library != nullptr; }
};

class SoundGroupLibrary {
public:
    static SoundLibraryLoadResult LoadFile(const std::filesystem::path& file);
    // `label` names the source in errors; relative WAV paths resolve against `baseDirectory`.
    static SoundLibraryLoadResult Parse(std::string_view jsonText, const std::string& label,
                                        const std::filesystem::path& baseDirectory);

    // Adding replaces an entry of the same name.
    void AddClip(std::shared_ptr<const AudioClip> clip);
    void AddGroup(SoundGroup group);
    void AddPlaylist(Playlist playlist);

    const AudioClip* FindClip(std::string_view name) const;
    std::shared_ptr<const AudioClip> ClipPointer(std::string_view name) const;
    const SoundGroup* FindGroup(std::string_view name) const;
    const Playlist* FindPlaylist(std::string_view name) const;

    std::vector<std::string> GroupNames() const;
    int SampleRate() const { return m_sampleRate; }

private:
    int m_sampleRate = 48000;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
    // Stable addresses: the mixer keeps pointers to groups while their voices play.
    std::map<std::string, std::unique_ptr<SoundGroup>, std::less<>> m_groups;
    std::map<std::string, Playlist, std::less<>> m_playlists;
};

}  // namespace engine
