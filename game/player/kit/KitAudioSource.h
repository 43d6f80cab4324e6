#pragma once
// The audio source of one kit one-shot: the clip it plays with its volume and spatial blend, and the
// mixer voice while it plays.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

#include <string>

namespace Tessaly::Brackwell {

class KitAudioSource : public engine::Component {
    DORVANE_OBJECT(KitAudioSource, engine::Component)

public:
    std::string clip;
    float volume = 1.0f;
    float spatialBlend = 0.0f;
    float pitch = 1.0f;
    bool loop = false;

    static void Reflect(engine::TypeBuilder<KitAudioSource>& t);

    void Play();
    bool IsPlaying() const;
    // Also changes the playing voice.
    void SetPitch(float value);
    void Stop();

    void OnDestroy() override;

private:
    engine::VoiceHandle voice;
};

}  // namespace Tessaly::Brackwell
