/*
 * Plays one clip through the engine's mixer and keeps the voice handle, so that later calls can
 * query, retune or stop that voice. The mixer is looked up on each call, and without a running
 * engine the calls leave the sound alone.
 */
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

void KitAudioSource::Reflect(engine::TypeBuilder<KitAudioSource>& t) {
    t.Field("clip", &KitAudioSource::clip)
        .Field("volume", &KitAudioSource::volume)
        .Field("spatialBlend", &KitAudioSource::spatialBlend)
        .Field("pitch", &KitAudioSource::pitch)
        .Field("loop", &KitAudioSource::loop);
}

void KitAudioSource::Play() {
    engine::AudioEngine* mixer = Mixer();
    if (!mixer || clip.empty()) return;
    // The handle is about to be overwritten, so the old voice is stopped while it can still be
    // reached.
    if (voice) mixer->Stop(voice);
    engine::PlayParams params;
    params.volume = volume;
    if (pitch != 1.0f) params.pitch = pitch;
    if (loop) params.loop = true;
    voice = mixer->PlayClip(clip, params);
}

void KitAudioSource::SetPitch(float value) {
    // Stored even when nothing plays, so the next Play uses it.
    pitch = value;
    if (engine::AudioEngine* mixer = Mixer(); mixer && voice) mixer->SetPitch(voice, value);
}

void KitAudioSource::Stop() {
    if (engine::AudioEngine* mixer = Mixer(); mixer && voice) mixer->Stop(voice);
    voice = {};
}

bool KitAudioSource::IsPlaying() const {
    engine::AudioEngine* mixer = Mixer();
    return mixer && voice && mixer->IsPlaying(voice);
}

void KitAudioSource::OnDestroy() {
    // Without this a looping voice could play on with no handle left to stop it.
    if (engine::AudioEngine* mixer = Mixer(); mixer && voice) mixer->Stop(voice);
}

}  // namespace Tessaly::Brackwell
