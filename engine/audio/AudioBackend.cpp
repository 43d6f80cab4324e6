/*
 * Tries SDL only when it is preferred; an empty result from Open falls through to the recording
 * backend, so the caller never receives null.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioEngine& engine, AudioBackendKind preferred) {
    if (preferred == AudioBackendKind::Sdl) {
        if (auto sdl = SdlAudioBackend::Open(engine)) return sdl;
    }
    return std::make_unique<RecordingAudioBackend>(engine);
}

}  // namespace engine
