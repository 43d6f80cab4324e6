// The mixing side of AudioEngine: blocks of frames, voices with resampling and fades, bus gains.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Gains and playlist decisions are settled once per block; gains ramp across it, so no change clicks.
constexpr int kBlockFrames = 256;

}  // namespace

void AudioEngine::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    Render(out, frames);
}

void AudioEngine::Advance(std::int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    Render(nullptr, frames);
}

void AudioEngine::Render(float* out, std::int64_t frames) {
    for (std::int64_t done = 0; done < frames;) {
        int n = static_cast<int>(std::min<std::int64_t>(kBlockFrames, frames - done));
        RenderBlock(out != nullptr ? out + done * kChannels : nullptr, n);
        done += n;
    }
}

void AudioEngine::RenderBlock(float* out, int frames) {
    const std::int64_t blockStart = SampleClock();
    if (out != nullptr) std::fill(out, out + frames * kChannels, 0.0f);

    const float enabled = m_enabled ? 1.0f : 0.0f;
    const float effectsStart = m_effectsApplied;
    const float effectsEnd = enabled * m_masterVolume;
    m_effectsApplied = effectsEnd;
    for (Controller& controller : m_controllers) {
        if (controller.fadeFramesLeft > 0) {
            std::int64_t step = std::min<std::int64_t>(frames, controller.fadeFramesLeft);
            controller.volume += (controller.fadeTarget - controller.volume) * static_cast<float>(step) /
                                 static_cast<float>(controller.fadeFramesLeft);
            controller.fadeFramesLeft -= step;
            if (controller.fadeFramesLeft == 0) controller.volume = controller.fadeTarget;
        }
        controller.blockStart = controller.appliedGain;
        controller.blockEnd = enabled * m_masterVolume * m_playlistMaster * controller.volume;
        controller.appliedGain = controller.blockEnd;
    }

    for (Voice& voice : m_voices) {
        if (voice.dead) continue;
        float gainStart = effectsStart;
        float gainEnd = effectsEnd;
        if (voice.playlist != 0) {
            const Controller* controller = FindController(voice.playlist);
            gainStart = controller != nullptr ? controller->blockStart : 0.0f;
            gainEnd = controller != nullptr ? controller->blockEnd : 0.0f;
        }
        MixVoice(voice, out, blockStart, frames, gainStart, gainEnd);
    }
    RemoveDead();
    m_clock.store(blockStart + frames, std::memory_order_release);
    UpdatePlaylists(blockStart + frames);
}

void AudioEngine::MixVoice(Voice& voice, float* out, std::int64_t blockStart, int frames, float gainStart,
                           float gainEnd) {
    int first = 0;
    if (!voice.started) {
        if (voice.startFrame >= blockStart + frames) return;
        first = static_cast<int>(std::max<std::int64_t>(0, voice.startFrame - blockStart));
        voice.started = true;
        Emit(AudioRecordKind::Started, blockStart + first, &voice);
    }
    if (voice.paused) return;

    const AudioClip& clip = *voice.clip;
    const std::int64_t length = clip.FrameCount();
    const float* samples = clip.samples.data();
    const bool stereo = clip.channels == 2;
    const float gainSlope = (gainEnd - gainStart) / static_cast<float>(frames);
    for (int i = first; i < frames; ++i) {
        const std::int64_t now = blockStart + i;
        if (voice.fadeOutAt >= 0 && now >= voice.fadeOutAt) {
            voice.fadeOutAt = -1;
            BeginFade(voice, 0.0f, std::max<std::int64_t>(1, voice.fadeOutFrames), true);
            Emit(AudioRecordKind::FadeOut, now, &voice, static_cast<float>(voice.fadeOutFrames) / m_sampleRate);
        }
        auto index = static_cast<std::int64_t>(voice.position);
        if (index >= length) {
            if (!voice.loop) {
                EndVoice(voice, StopReason::Ended, now);
                return;
            }
            voice.position = std::fmod(voice.position, static_cast<double>(length));
            index = static_cast<std::int64_t>(voice.position);
        }
        if (out != nullptr) {
            // Linear interpolation between neighbouring frames carries the pitch change.
            const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
            std::int64_t nextIndex = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
            const float gain = voice.volume * voice.fadeGain * (gainStart + gainSlope * static_cast<float>(i));
            float left, right;
            if (stereo) {
                const float* a = samples + index * 2;
                const float* b = samples + nextIndex * 2;
                left = a[0] + (b[0] - a[0]) * frac;
                right = a[1] + (b[1] - a[1]) * frac;
            } else {
                left = right = samples[index] + (samples[nextIndex] - samples[index]) * frac;
            }
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
        }
        voice.position += voice.step;
        if (voice.fadeFramesLeft > 0) {
            voice.fadeGain += voice.fadeStep;
            if (--voice.fadeFramesLeft == 0) {
                voice.fadeGain = voice.fadeTarget;
                if (voice.stopAfterFade) {
                    EndVoice(voice, StopReason::FadedOut, now + 1);
                    return;
                }
            }
        }
    }
}

}  // namespace engine
