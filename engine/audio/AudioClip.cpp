/*
 * Synthesises a mono clip one sample at a time: the phase picks a point on the waveform, the
 * envelope shapes its loudness, and the phase then moves on by the current frequency.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

std::shared_ptr<AudioClip> GenerateTone(std::string name, const ToneSpec& tone, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    // 0.2 s at 48000 Hz gives 9600 frames; a negative duration gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(double(tone.duration) * sampleRate)));
    clip->samples.resize(frames);
    const double endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    // At least one frame, so a zero fade does not divide by zero in the envelope.
    const double fadeFrames = std::max(1.0, double(tone.fade) * sampleRate);
    double phase = 0.0;  // in cycles
    std::uint32_t noise = 0x9E3779B9u;  // fixed seed: the same content always sounds the same
    for (std::size_t i = 0; i < frames; ++i) {
        double t = frames > 1 ? double(i) / double(frames - 1) : 0.0;
        double frequency = tone.frequency + (endFrequency - tone.frequency) * t;
        double p = phase - std::floor(phase);
        double value = 0.0;
        switch (tone.waveform) {
            case Waveform::Sine: value = std::sin(2.0 * std::numbers::pi * p); break;
            case Waveform::Square: value = p < 0.5 ? 1.0 : -1.0; break;
            case Waveform::Triangle: value = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; break;
            case Waveform::Saw: value = 2.0 * p - 1.0; break;
            case Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                value = double(noise) / 2147483647.5 - 1.0;
                break;
        }
        // With a 240-frame fade the first and last samples both get 1/240, as frames - i is 1 at
        // the end.
        double envelope = std::min({1.0, (double(i) + 1.0) / fadeFrames, double(frames - i) / fadeFrames});
        clip->samples[i] = static_cast<float>(value * envelope * tone.volume);
        // Adding up the phase, rather than multiplying frequency by time, keeps the wave unbroken
        // while the pitch slides.
        phase += frequency / sampleRate;
    }
    return clip;
}

}  // namespace engine
