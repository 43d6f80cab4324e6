#pragma once
// Small libraries of exactly known clips, so a test can check samples and frame numbers.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundGroupLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::audio_test {

constexpr int kRate = 48000;

// A mono clip holding `value` on every frame.
inline std::shared_ptr<AudioClip> ConstantClip(std::string name, std::int64_t frames, float value = 1.0f,
                                               int sampleRate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(frames), value);
    return clip;
}

inline SoundGroup Group(std::string name, std::vector<std::shared_ptr<AudioClip>> clips) {
    SoundGroup group;
    group.m_Name = std::move(name);
    for (auto& clip : clips) {
        SoundVariation variation;
        variation.m_Name = clip->name;
        variation.m_Clip = clip;
        group.m_Variations.push_back(std::move(variation));
    }
    return group;
}

// Interleaved stereo; returns the left channel.
inline std::vector<float> MixLeft(AudioEngine& engine, int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    engine.Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(2 * i)];
    return left;
}

}  // namespace engine::audio_test
