// The mixing side of AudioEngine: blocks of frames, voices with resampling and fades, bus gains.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Gains and playlist decisions are settled once per block; gains ramp across it, so no change clicks.
constexpr int kBlockFrames = 256;

// Adds `frames` frames of one voice into interleaved stereo `out`, moving `position` and `fadeGain` on.
// Linear interpolation between neighbouring frames carries the pitch change.
template <int Channels>
void MixRun(const float* samples, std::int64_t length, bool loop, double& position, double step, float volume,
            float& fadeGain, float fadeStep, float bus, float busStep, float* out, std::int64_t frames) {
    for (std::int64_t k = 0; k < frames; ++k) {
        // Rounding may put the last frame of a run one past the end; hold the final sample there.
        const std::int64_t index = std::min(static_cast<std::int64_t>(position), length - 1);
        // The last frame has no right-hand neighbour: a looping voice blends toward frame 0 so the
        // seam stays smooth, and a one-shot blends with itself and so holds its level. At position
        // 99.25 of a 100-frame loop, the output is three quarters of frame 99 and one quarter of
        // frame 0.
        const std::int64_t next = index + 1 < length ? index + 1 : (loop ? 0 : index);
        const auto frac = static_cast<float>(position - static_cast<double>(index));
        const float gain = volume * fadeGain * bus;
        if constexpr (Channels == 2) {
            const float* a = samples + index * 2;
            const float* b = samples + next * 2;
            out[2 * k] += (a[0] + (b[0] - a[0]) * frac) * gain;
            out[2 * k + 1] += (a[1] + (b[1] - a[1]) * frac) * gain;
        } else {
            const float value = (samples[index] + (samples[next] - samples[index]) * frac) * gain;
            out[2 * k] += value;
            out[2 * k + 1] += value;
        }
        position += step;
        // fadeGain and position are references into the voice, so they carry on into the next run,
        // while bus is a local copy that MixVoice works out afresh for each run.
        fadeGain += fadeStep;
        bus += busStep;
    }
}

}  // namespace

void AudioEngine::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    Render(out, frames);
}

void AudioEngine::Advance(std::int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    // A null buffer takes the same block path as Mix, so starts, fades and playlist changes still
    // happen, only without samples.
    Render(nullptr, frames);
}

void AudioEngine::Render(float* out, std::int64_t frames) {
    for (std::int64_t done = 0; done < frames;) {
        // A request for 600 frames is split into blocks of 256, 256 and 88, with volumes and
        // playlists updated for each.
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
    // The gain reached here is the next block's starting point, so a master volume change or a
    // mute ramps over one block instead of jumping.
    m_effectsApplied = effectsEnd;
    for (Controller& controller : m_controllers) {
        if (controller.fadeFramesLeft > 0) {
            std::int64_t step = std::min<std::int64_t>(frames, controller.fadeFramesLeft);
            // Covers the share of the remaining distance that this block takes of the remaining
            // time, which gives a straight line without a stored slope. From 1 to 0 with 512
            // frames left, a 256-frame block lands on 0.5 and the next one on 0.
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
            // A playlist voice whose controller is gone is silent; it must not fall back to the
            // effects gain.
            gainStart = controller != nullptr ? controller->blockStart : 0.0f;
            gainEnd = controller != nullptr ? controller->blockEnd : 0.0f;
        }
        MixVoice(voice, out, blockStart, frames, gainStart, gainEnd);
    }
    // Removal waits until the loop over m_voices is done, because erasing inside it would upset
    // the iteration.
    RemoveDead();
    // The clock must move before UpdatePlaylists runs: StartSong clamps start frames to
    // SampleClock(), which keeps a new song out of the block just mixed. The release store pairs
    // with the acquire load in SampleClock(), which takes no lock.
    m_clock.store(blockStart + frames, std::memory_order_release);
    UpdatePlaylists(blockStart + frames);
}

void AudioEngine::MixVoice(Voice& voice, float* out, std::int64_t blockStart, int frames, float gainStart,
                           float gainEnd) {
    int first = 0;
    if (!voice.started) {
        if (voice.startFrame >= blockStart + frames) return;
        // A voice due at frame 1100 in a block starting at 1024 begins 76 frames in; one whose
        // start has passed begins at 0.
        first = static_cast<int>(std::max<std::int64_t>(0, voice.startFrame - blockStart));
        voice.started = true;
        Emit(AudioRecordKind::Started, blockStart + first, &voice);
    }
    // A paused voice can still be marked as started, but its position and fades stand still until
    // it resumes.
    if (voice.paused) return;

    const AudioClip& clip = *voice.clip;
    const std::int64_t length = clip.FrameCount();
    const float* samples = clip.samples.data();
    const bool stereo = clip.channels == 2;
    const float gainSlope = (gainEnd - gainStart) / static_cast<float>(frames);
    // Runs of frames between events (a crossfade's start, a fade's end, the clip's end) go in one tight loop.
    for (int i = first; i < frames;) {
        const std::int64_t now = blockStart + i;
        if (voice.fadeOutAt >= 0 && now >= voice.fadeOutAt) {
            voice.fadeOutAt = -1;
            BeginFade(voice, 0.0f, std::max<std::int64_t>(1, voice.fadeOutFrames), true);
            Emit(AudioRecordKind::FadeOut, now, &voice, static_cast<float>(voice.fadeOutFrames) / m_sampleRate);
        }
        if (static_cast<std::int64_t>(voice.position) >= length) {
            if (!voice.loop) {
                EndVoice(voice, StopReason::Ended, now);
                return;
            }
            // Keeps the overshoot instead of resetting to 0, so a pitched loop does not drift:
            // position 100.5 in a 100-frame clip becomes 0.5.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        std::int64_t span = frames - i;
        if (voice.fadeOutAt >= 0) span = std::min(span, voice.fadeOutAt - now);
        if (voice.fadeFramesLeft > 0) span = std::min(span, voice.fadeFramesLeft);
        // Counts the output frames whose read position is still inside the clip. With length 100,
        // position 97 and step 1.5 that is 2 frames, read at 97 and 98.5.
        const auto toEnd = static_cast<std::int64_t>(std::ceil((double(length) - voice.position) / voice.step));
        // At least one frame per run guarantees that the loop moves forward.
        span = std::max<std::int64_t>(1, std::min(span, toEnd));

        if (out != nullptr) {
            const float fadeStep = voice.fadeFramesLeft > 0 ? voice.fadeStep : 0.0f;
            // Taken from the block's own ramp at frame i, so a voice that starts mid-block joins
            // at the gain the bus has there.
            const float bus = gainStart + gainSlope * static_cast<float>(i);
            if (stereo)
                MixRun<2>(samples, length, voice.loop, voice.position, voice.step, voice.volume, voice.fadeGain, fadeStep,
                          bus, gainSlope, out + 2 * i, span);
            else
                MixRun<1>(samples, length, voice.loop, voice.position, voice.step, voice.volume, voice.fadeGain, fadeStep,
                          bus, gainSlope, out + 2 * i, span);
        } else {
            voice.position += voice.step * static_cast<double>(span);
            if (voice.fadeFramesLeft > 0) voice.fadeGain += voice.fadeStep * static_cast<float>(span);
        }
        i += static_cast<int>(span);

        if (voice.fadeFramesLeft > 0) {
            voice.fadeFramesLeft -= span;
            if (voice.fadeFramesLeft == 0) {
                // Lands exactly on the target, dropping the rounding error that the repeated steps
                // have added up.
                voice.fadeGain = voice.fadeTarget;
                if (voice.stopAfterFade) {
                    EndVoice(voice, StopReason::FadedOut, blockStart + i);
                    return;
                }
            }
        }
    }
}

}  // namespace engine
