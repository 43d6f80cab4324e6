#pragma once
// Reads 16-bit PCM WAV files (mono or stereo, any common rate) into clips.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct WavLoadResult {
    std::shared_ptr<AudioClip> clip;
    // Names the file and what is wrong with it when `clip` is empty.
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

WavLoadResult LoadWav(const std::filesystem::path& file, std::string clipName);
// The same from bytes already read; `label` names the source in errors.
WavLoadResult DecodeWav(const std::string& bytes, const std::string& label, std::string clipName);

}  // namespace engine
