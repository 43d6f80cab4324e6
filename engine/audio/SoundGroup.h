#pragma once
// Content-side description of sounds: groups with variations, and playlists of music.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SoundVariation {
    std::string m_Name;
    std::shared_ptr<const AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    // Added to the pitch on each play, drawn uniformly in [min, max].
    float m_RandomPitchMin = 0.0f;
    float m_RandomPitchMax = 0.0f;
};

// What happens when a group already sounds with all its voices.
enum class Retrigger {
    StopOldest,  // the oldest voice of the group makes room
    Ignore,      // the new play is dropped
};

enum class VariationMode { Random, Sequence };

struct SoundGroup {
    std::string m_Name;
    std::vector<SoundVariation> m_Variations;
    float m_Volume = 1.0f;
    int m_Voices = 0;  // 0: no limit
    Retrigger m_Retrigger = Retrigger::StopOldest;
    VariationMode m_VariationMode = VariationMode::Random;
    bool m_Loop = false;

    int FindVariation(std::string_view name) const {
        for (std::size_t i = 0; i < m_Variations.size(); ++i)
            if (m_Variations[i].m_Name == name) return static_cast<int>(i);
        return -1;
    }
};

// One entry of a playlist: a clip, or a group whose variations take turns.
struct PlaylistSong {
    std::string m_Clip;
    std::string m_Group;
    float m_Volume = 1.0f;
};

struct Playlist {
    std::string m_Name;
    std::vector<PlaylistSong> m_Songs;
    bool m_Loop = true;
    float m_Crossfade = 0.0f;  // seconds
};

}  // namespace engine
