/*
 * Gives each sound its own scene object, created in the scene of the manager's object, and copies
 * volume and blend onto its source before playing. A delayed request only waits and then takes the
 * same path, so the audio switch is read when the sound is due, not when it is requested.
 */
#include "game/player/kit/AudioManagerService.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "game/player/kit/KitAudioSource.h"

namespace Tessaly::Brackwell {

std::function<bool()> AudioManagerService::AudioEnabled;

namespace {
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.AudioManagerService.AudioEnabled",
                                             [] { AudioManagerService::AudioEnabled = nullptr; }};
}  // namespace

bool AudioManagerService::IsAudioEnabled() {
    if (AudioEnabled) return AudioEnabled();
    // Without an installed switch the mixer decides, and no running engine counts as sound off.
    engine::Engine* current = engine::Engine::Current();
    return current && current->Audio().SoundEnabled();
}

void AudioManagerService::PlayOneShot(const std::string& clip, const AudioSettings& settings) {
    if (clip.empty() || !IsAudioEnabled()) return;
    engine::SceneObject& object = GetWorld().CreateObject("Audio Source -> " + clip, nullptr, GetObject().GetScene());
    auto* source = object.AddComponent<KitAudioSource>();
    source->clip = clip;
    source->volume = settings.Volume();
    source->spatialBlend = settings.SpatialBlend();
    source->Play();
    if (settings.AutomaticCleanup()) StartRoutine(DestroyWhenStopped(engine::Ref<KitAudioSource>(source)));
}

void AudioManagerService::PlayOneShotDelayed(const std::string& clip, const AudioSettings& settings, float delay) {
    StartRoutine(PlayDelayed(clip, settings, delay));
}

bool AudioManagerService::IsPlayingSource(const KitAudioSource* source) const { return source && source->IsPlaying(); }

// Clip and settings are taken by value, because the routine outlives the caller's references while
// it waits.
engine::Routine AudioManagerService::PlayDelayed(std::string clip, AudioSettings settings, float delay) {
    co_await engine::Seconds(delay);
    PlayOneShot(clip, settings);
}

// The object may be destroyed by something else between frames, so the source is tested again on
// each pass and once more before the destroy.
engine::Routine AudioManagerService::DestroyWhenStopped(engine::Ref<KitAudioSource> source) {
    while (source && source->IsPlaying()) co_await engine::NextFrame();
    if (KitAudioSource* alive = source.Get()) GetWorld().DestroyImmediate(alive->GetObject());
}

}  // namespace Tessaly::Brackwell
