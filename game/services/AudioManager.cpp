/*
 * Routes the game's sound requests to the engine mixer through static calls backed by one
 * persistent component. Effect calls first pass AudioEnabled, which needs both a live Instance and
 * the sound switch, then fetch the mixer anew through Mixer and quietly do nothing if there is
 * none. Playlist calls skip the switch and use the Instance's music map, which keeps a mixer
 * controller and a start counter per playlist name. That counter ties a delayed stop to the start
 * it belongs to.
 */
#include "game/services/AudioManager.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Dorvane {

AudioManager* AudioManager::Instance = nullptr;
bool AudioManager::_audioEnabled = true;
engine::AudioEngine* AudioManager::MixerOverride = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane::AudioManager", [] {
    AudioManager::Instance = nullptr;
    // Goes through the public setter because _audioEnabled is private and this lambda is outside
    // the class.
    AudioManager::SetAudioEnabledFlag(true);
    AudioManager::MixerOverride = nullptr;
}};
}  // namespace

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
    t.Field("m_ButtonSFX", &AudioManager::m_ButtonSFX).Field("m_HeadShotSFX", &AudioManager::m_HeadShotSFX);
}

engine::AudioEngine* AudioManager::Mixer() {
    if (MixerOverride) return MixerOverride;
    engine::Engine* current = engine::Engine::Current();
    return current ? &current->Audio() : nullptr;
}

void AudioManager::Awake() {
    // A second manager, for example from reloading a scene that contains one, removes its whole
    // object and leaves the first in charge.
    if (Instance && Instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(GetObject());
}

void AudioManager::OnDestroy() {
    // A rejected duplicate also ends here and must not clear the surviving Instance.
    if (Instance != this) return;
    if (engine::AudioEngine* mixer = Mixer())
        for (auto& [name, entry] : music) mixer->DestroyPlaylistController(entry.controller);
    Instance = nullptr;
}

void AudioManager::SetAsEnabled(bool value) {
    _audioEnabled = value;
    // Playlists keep their own volume and state; only the master level changes, between 0.6 and 0.
    // SetAudioEnabledFlag changes the switch alone and leaves this level as it was.
    if (engine::AudioEngine* mixer = Mixer()) mixer->SetPlaylistMasterVolume(value ? kMasterPlaylistVolume : 0.0f);
}

void AudioManager::ButtonClick() {
    // AudioEnabled also proves that Instance is not null, so the check must come before the member
    // access.
    if (AudioEnabled()) Play(Instance->m_ButtonSFX, 1.0f);
}

void AudioManager::Play(std::string_view sfx, float volume, std::optional<float> pitch) {
    if (!AudioEnabled()) return;
    if (engine::AudioEngine* mixer = Mixer()) mixer->Play(sfx, volume, pitch);
}

void AudioManager::PlayVariation(std::string_view sfx, int variationIndex, float volume) {
    if (!AudioEnabled()) return;
    engine::AudioEngine* mixer = Mixer();
    if (!mixer) return;
    const std::vector<std::string> variations = mixer->Variations(sfx);
    // The index counts from 0: a group with 3 variations accepts 0 to 2. An unknown index is
    // logged and plays nothing, rather than falling back to another variation.
    if (variationIndex < 0 || static_cast<std::size_t>(variationIndex) >= variations.size()) {
        engine::log::Warning("AudioManager: sound group '{}' has no variation {}", sfx, variationIndex);
        return;
    }
    engine::PlayParams params;
    params.volume = volume;
    params.pitch = 1.0f;
    params.variation = variations[static_cast<std::size_t>(variationIndex)];
    mixer->Play(sfx, params);
}

void AudioManager::Stop(std::string_view sfx) {
    if (!AudioEnabled()) return;
    if (engine::AudioEngine* mixer = Mixer()) mixer->StopGroup(sfx);
}

void AudioManager::FadeOut(std::string_view sfx, float fadeOutTime) {
    if (!AudioEnabled()) return;
    if (engine::AudioEngine* mixer = Mixer()) mixer->FadeOut(sfx, fadeOutTime);
}

void AudioManager::PlayHeadShot() {
    if (AudioEnabled()) PlayDelayed(Instance->m_HeadShotSFX, 0.5);
}

void AudioManager::PlayDelayed(std::string_view sfx, double delay) {
    if (!AudioEnabled()) return;
    engine::AudioEngine* mixer = Mixer();
    if (!mixer) return;
    // A negative delay is treated as 0, so the start never lies before the current clock. At clock
    // 120.0 a delay of 0.5 schedules the sound for 120.5.
    mixer->PlayScheduled(sfx, mixer->DspTime() + std::max(0.0, delay), 1.0f);
}

void AudioManager::PlayChainAudio(std::string_view loopStartSFX, std::string_view loopSFX, float extraDelay) {
    if (!AudioEnabled()) return;
    engine::AudioEngine* mixer = Mixer();
    if (!mixer) return;
    const engine::VoiceHandle first = mixer->Play(loopStartSFX, 1.0f);
    // The loop is timed from the first clip, so if that clip does not start or its length cannot
    // be read, the loop is not scheduled either.
    if (!first) return;
    const std::optional<engine::VoiceInfo> info = mixer->Info(first);
    if (!info || info->sampleRate <= 0) return;
    // The cast keeps the fraction: 66150 samples at 44100 per second give 1.5 s. With the clock at
    // 10.0 and an extraDelay of 0.25 the loop starts at 11.75.
    const double length = static_cast<double>(info->sampleCount) / info->sampleRate;
    mixer->PlayScheduled(loopSFX, mixer->DspTime() + length + extraDelay, 1.0f);
}

bool AudioManager::Exists(std::string_view soundGroup) {
    // Judges the name alone and does not ask the mixer whether such a group is loaded.
    return !soundGroup.empty() && soundGroup != "[Uncategorized]";
}

engine::PlaylistHandle AudioManager::Controller(const std::string& playlist) {
    auto found = music.find(playlist);
    if (found != music.end()) return found->second.controller;
    engine::AudioEngine* mixer = Mixer();
    if (!mixer || playlist.empty()) return {};
    const engine::PlaylistHandle controller = mixer->CreatePlaylistController(playlist);
    // Only a valid controller is stored, so a failed creation is tried again on the next call and
    // the map holds no empty handles from here.
    if (controller) music[playlist].controller = controller;
    return controller;
}

void AudioManager::StartPlaylist(const std::string& playlist, float fadeInDuration) {
    engine::AudioEngine* mixer = Mixer();
    if (!Instance || !mixer) return;
    const engine::PlaylistHandle controller = Instance->Controller(playlist);
    if (!controller) return;
    // Invalidates any stop still waiting for its fade. Controller has already stored the entry, so
    // the lookup does not create a new one.
    ++Instance->music[playlist].generation;
    mixer->RestartPlaylist(controller);
    // Set to 0 before the fade so that the music rises from silence even if an earlier stop left
    // the volume partway down.
    mixer->SetPlaylistVolume(controller, 0.0f);
    mixer->FadePlaylistVolume(controller, 1.0f, fadeInDuration);
}

void AudioManager::StopPlaylist(const std::string& playlist, float fadeOutDuration) {
    engine::AudioEngine* mixer = Mixer();
    if (!Instance || !mixer) return;
    const engine::PlaylistHandle controller = Instance->Controller(playlist);
    if (!controller) return;
    mixer->FadePlaylistVolume(controller, 0.0f, fadeOutDuration);
    // Remembers which start this stop belongs to. If the counter is 1 here and StartPlaylist
    // raises it to 2 during the fade, the delayed call sees the mismatch and leaves the restarted
    // music playing.
    const int generation = Instance->music[playlist].generation;
    // The stop after the fade survives a scene load's kill-all, so the music never lingers at volume 0.
    engine::Tweens::DelayedCall(fadeOutDuration, [playlist, generation] {
        // Mixer, Instance and map entry are all looked up again, because any of them may have gone
        // or changed while the fade ran.
        engine::AudioEngine* current = Mixer();
        if (!Instance || !current) return;
        auto found = Instance->music.find(playlist);
        if (found == Instance->music.end() || found->second.generation != generation) return;
        current->StopPlaylist(found->second.controller);
    }, true).SetKillAllExempt();
}

bool AudioManager::IsPlaylistPlaying(const std::string& playlist) {
    engine::AudioEngine* mixer = Mixer();
    if (!Instance || !mixer) return false;
    // Uses find instead of Controller so that a mere question does not create a playlist
    // controller.
    auto found = Instance->music.find(playlist);
    return found != Instance->music.end() && mixer->IsPlaylistPlaying(found->second.controller);
}

}  // namespace Dorvane
