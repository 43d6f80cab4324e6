#pragma once
// Sample data the mixer plays: float samples in [-1, 1], interleaved when stereo. Clips are shared and
// never change once made, so the mixing thread may read them without locks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    std::int64_t FrameCount() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    // Seconds at pitch 1.
    double Length() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// A generated tone: stands in for a sound until a recorded one is authored.
struct ToneSpec {
    float frequency = 440.0f;
    // When above zero the pitch slides linearly to this frequency over the tone.
    float endFrequency = 0.0f;
    float duration = 0.2f;
    Waveform waveform = Waveform::Sine;
    float volume = 0.5f;
    // Ramps at both ends, so the tone starts and stops without a click.
    float fade = 0.005f;
};

std::shared_ptr<AudioClip> GenerateTone(std::string name, const ToneSpec& tone, int sampleRate);

}  // namespace engine
