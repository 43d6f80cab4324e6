#pragma once
// Where the mixer's output goes. The app makes one backend for its AudioEngine and calls Update once a
// frame; a device backend pulls samples on its own thread, the recording backend moves the clock itself.
#include "engine/time/Time.h"

#include <memory>

namespace engine {

class AudioEngine;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // `realDelta`: the frame's unscaled seconds (audio ignores the time scale).
    virtual void Update(double realDelta) = 0;
    void Update(const Time& time) { Update(static_cast<double>(time.UnscaledDeltaTime())); }
};

enum class AudioBackendKind { Recording, Sdl };

// Makes the preferred backend; an SDL device that cannot be opened (no sound card, CI) logs one line
// and gives the recording backend instead.
std::unique_ptr<AudioBackend> CreateAudioBackend(AudioEngine& engine, AudioBackendKind preferred);

}  // namespace engine
