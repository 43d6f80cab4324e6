#include "game/player/kit/KitAudioSource.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"

namespace Tessaly::Brackwell {

namespace {
engine::AudioEngine* Mixer() {
    engine::Engine* current = engine::Engine::Current();
    return current ? &current->Audio() : nullptr;
}
}  // namespace

void KitAudioSource::Play() {
    engine::AudioEngine* mixer = Mixer();
    if (!mixer) return;
    engine::PlayParams params;
    params.volume = volume;
    voice = mixer->PlayClip(clip, params);
}

bool KitAudioSource::IsPlaying() const {
    engine::AudioEngine* mixer = Mixer();
    return mixer && voice && mixer->IsPlaying(voice);
}

void KitAudioSource::OnDestroy() {
    if (engine::AudioEngine* mixer = Mixer(); mixer && voice) mixer->Stop(voice);
}

}  // namespace Tessaly::Brackwell
