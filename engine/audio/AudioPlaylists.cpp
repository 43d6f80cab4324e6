// Playlist controllers of AudioEngine. A playing controller holds its current song's voice and the next
// song's voice, scheduled on the sample clock where the current one ends (less the crossfade), so songs
// follow each other without a gap. When the next one starts it becomes current and the one after it is
// scheduled.
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlaylistHandle AudioEngine::CreatePlaylistController(std::string_view playlist) {
    std::lock_guard lock(m_mutex);
    const Playlist* list = m_library->FindPlaylist(playlist);
    if (list == nullptr) {
        log::Warning("Audio: unknown playlist \"{}\"", playlist);
        return {};
    }
    Controller controller;
    // The id counter starts at 1, which leaves 0 free to mean no controller in handles and in
    // Voice::playlist.
    controller.id = m_nextId++;
    controller.name = std::string(playlist);
    controller.list = list;
    controller.variationCursor.assign(list->m_Songs.size(), 0);
    // A new controller has volume 1, so that factor is left out. Starting from 0 instead would
    // make the first block ramp up from silence.
    controller.appliedGain = (m_enabled ? 1.0f : 0.0f) * m_masterVolume * m_playlistMaster;
    m_controllers.push_back(std::move(controller));
    return PlaylistHandle{m_controllers.back().id};
}

void AudioEngine::DestroyPlaylistController(PlaylistHandle handle) {
    std::lock_guard lock(m_mutex);
    // Voices are stopped before the controller is erased, since they refer to it by id and find
    // their gain through it.
    if (Controller* controller = FindController(handle.id)) StopControllerVoices(*controller, StopReason::Stopped);
    RemoveDead();
    std::erase_if(m_controllers, [&](const Controller& c) { return c.id == handle.id; });
}

AudioEngine::Controller* AudioEngine::FindController(std::uint64_t id) {
    // The pointer returned points into m_controllers, so it holds only until a controller is added
    // or erased.
    for (Controller& controller : m_controllers)
        if (controller.id == id) return &controller;
    return nullptr;
}

const AudioEngine::Controller* AudioEngine::FindController(std::uint64_t id) const {
    for (const Controller& controller : m_controllers)
        if (controller.id == id) return &controller;
    return nullptr;
}

void AudioEngine::StopControllerVoices(Controller& controller, StopReason reason) {
    // Matching by controller id rather than by current and next also catches songs still fading
    // out after a jump. The playing flag is left alone for the callers, which still need its old
    // value.
    for (Voice& voice : m_voices)
        if (voice.playlist == controller.id) EndVoice(voice, reason, SampleClock());
    controller.current = controller.next = 0;
    controller.song = controller.nextSong = -1;
}

int AudioEngine::WrapSong(const Controller& controller, int song) const {
    const int count = static_cast<int>(controller.list->m_Songs.size());
    if (song >= 0 && song < count) return song;
    if (!controller.list->m_Loop) return -1;
    // The second remainder is needed because % keeps the sign in C++. In a list of 4, song 4 wraps
    // to 0 and song -1 to ((-1 % 4) + 4) % 4 = 3. The list must not be empty here, which is why
    // the public methods return early on one without songs.
    return ((song % count) + count) % count;
}

std::uint64_t AudioEngine::StartSong(Controller& controller, int song, std::int64_t startFrame,
                                     std::int64_t fadeInFrames) {
    // The index is not checked, so callers pass one that is in range, as WrapSong returns when it
    // is not -1.
    const PlaylistSong& entry = controller.list->m_Songs[static_cast<std::size_t>(song)];
    const SoundGroup* group = nullptr;
    int variation = -1;
    std::shared_ptr<const AudioClip> clip;
    float volume = entry.m_Volume;
    float pitch = 1.0f;
    if (!entry.m_Group.empty()) {
        group = m_library->FindGroup(entry.m_Group);
        // A return of 0 tells the caller that no song was started.
        if (group == nullptr || group->m_Variations.empty()) return 0;
        // Music takes a group's variations in turn: no random draw from the mixing thread.
        int& cursor = controller.variationCursor[static_cast<std::size_t>(song)];
        // The cursor may be stored equal to the number of variations, and the remainder brings it
        // back on the next use: three variations play as 0, 1, 2, 0.
        variation = cursor % static_cast<int>(group->m_Variations.size());
        cursor = variation + 1;
        const SoundVariation& v = group->m_Variations[static_cast<std::size_t>(variation)];
        clip = v.m_Clip;
        volume *= group->m_Volume * v.m_Volume;
        pitch = v.m_Pitch;
    } else {
        clip = m_library->ClipPointer(entry.m_Clip);
    }
    PlayParams params;
    params.startTime = static_cast<double>(startFrame) / m_sampleRate;
    // A song must come to an end, because ScheduleFollower computes the follower's start from its
    // length.
    params.loop = false;
    VoiceHandle handle = StartVoice(group, variation, std::move(clip), params, volume, pitch, controller.id);
    if (Voice* voice = FindVoice(handle.id)) {
        voice->startFrame = std::max(startFrame, SampleClock());  // exact, not rounded through seconds
        if (fadeInFrames > 0) {
            // The rise begins with the song and not now, because MixVoice leaves a voice's fade
            // untouched until its start frame is reached.
            voice->fadeGain = 0.0f;
            BeginFade(*voice, 1.0f, fadeInFrames, false);
            Emit(AudioRecordKind::FadeIn, voice->startFrame, voice, static_cast<float>(fadeInFrames) / m_sampleRate);
        }
    }
    return handle.id;
}

void AudioEngine::ScheduleFollower(Controller& controller, Voice& current) {
    controller.next = 0;
    controller.nextSong = WrapSong(controller, controller.song + 1);
    // With next left at 0, UpdatePlaylists ends the playlist once the current song's voice is
    // gone.
    if (controller.nextSong < 0) return;
    // Converts clip frames to output frames, rounded up as MixVoice does for the clip's end: 1000
    // clip frames at step 1.5 last 667 output frames.
    const auto length = static_cast<std::int64_t>(std::ceil(double(current.clip->FrameCount()) / current.step));
    // Limited to the song's length, so the follower is never placed before the current song's own
    // start.
    const std::int64_t crossfade = std::min(Frames(controller.list->m_Crossfade), length);
    // A song that starts at frame 0 and lasts 480000 frames with a 96000-frame crossfade puts its
    // follower at 384000. Without a crossfade the follower starts on the first frame after the
    // song.
    const std::int64_t start = current.startFrame + length - crossfade;
    controller.next = StartSong(controller, controller.nextSong, start, crossfade);
    if (controller.next != 0 && crossfade > 0) {
        current.fadeOutAt = start;
        current.fadeOutFrames = crossfade;
    }
}

void AudioEngine::UpdatePlaylists(std::int64_t now) {
    // Runs after each block with the mutex already held by Mix or Advance, so a song change is
    // noticed at the end of the block in which the next song started.
    for (Controller& controller : m_controllers) {
        if (!controller.playing) continue;
        Voice* next = controller.next != 0 ? FindVoice(controller.next) : nullptr;
        if (next != nullptr && next->started) {
            // The outgoing song is not stopped here; its voice plays out its own fade or its
            // clip's end while the controller already tracks the new one.
            controller.current = controller.next;
            controller.song = controller.nextSong;
            Emit(AudioRecordKind::PlaylistSong, next->startFrame, next, static_cast<float>(controller.song));
            ScheduleFollower(controller, *next);
            continue;
        }
        // Both voices must be gone. If a follower could not be started, the current song still
        // plays to its end before the controller stops.
        if (next == nullptr && FindVoice(controller.current) == nullptr) {
            controller.playing = false;
            controller.current = controller.next = 0;
            controller.song = controller.nextSong = -1;
            Emit(AudioRecordKind::PlaylistStopped, now, nullptr, 0.0f, StopReason::Ended, controller.id);
        }
    }
}

void AudioEngine::RestartPlaylist(PlaylistHandle handle) {
    std::lock_guard lock(m_mutex);
    Controller* controller = FindController(handle.id);
    // An unknown handle or an empty list changes nothing, so whatever is playing carries on.
    if (controller == nullptr || controller->list == nullptr || controller->list->m_Songs.empty()) return;
    StopControllerVoices(*controller, StopReason::Stopped);
    RemoveDead();
    // StopControllerVoices has not touched playing, so this still tells whether the controller was
    // playing before the call.
    if (!controller->playing)  // nothing sounds yet: start at the volume set, not from a stale ramp
        controller->appliedGain = (m_enabled ? 1.0f : 0.0f) * m_masterVolume * m_playlistMaster * controller->volume;
    // Songs that come from a group begin again with their first variation.
    std::fill(controller->variationCursor.begin(), controller->variationCursor.end(), 0);
    controller->song = 0;
    controller->current = StartSong(*controller, 0, SampleClock(), 0);
    // If the first song cannot start, the controller stays stopped; it does not try the second.
    controller->playing = controller->current != 0;
    if (Voice* current = FindVoice(controller->current)) {
        Emit(AudioRecordKind::PlaylistSong, current->startFrame, current, 0.0f);
        ScheduleFollower(*controller, *current);
    }
}

void AudioEngine::StopPlaylist(PlaylistHandle handle) {
    std::lock_guard lock(m_mutex);
    Controller* controller = FindController(handle.id);
    if (controller == nullptr) return;
    // Remembered so that stopping an already stopped controller records nothing. Clearing playing
    // below also keeps UpdatePlaylists from reporting the same stop as a natural end.
    bool wasPlaying = controller->playing;
    StopControllerVoices(*controller, StopReason::Stopped);
    RemoveDead();
    controller->playing = false;
    if (wasPlaying)
        Emit(AudioRecordKind::PlaylistStopped, SampleClock(), nullptr, 0.0f, StopReason::Stopped, controller->id);
}

void AudioEngine::JumpToSong(Controller& controller, int target) {
    const std::int64_t now = SampleClock();
    // From a stopped state there is nothing to blend with, so the song starts at full level
    // without a fade-in.
    const std::int64_t crossfade = controller.playing ? Frames(controller.list->m_Crossfade) : 0;
    // The follower was timed against the song being left, so it is cancelled; a new one is
    // scheduled from the target below.
    if (Voice* pending = FindVoice(controller.next)) EndVoice(*pending, StopReason::Cancelled, now);
    if (Voice* current = FindVoice(controller.current)) {
        // Drops the fade planned for the song's natural end, which would otherwise set in again
        // over the one begun here.
        current->fadeOutAt = -1;
        // A song that has not started yet has nothing to fade, so it ends at once even when the
        // list has a crossfade.
        if (crossfade > 0 && current->started) {
            BeginFade(*current, 0.0f, crossfade, true);
            Emit(AudioRecordKind::FadeOut, now, current, controller.list->m_Crossfade);
        } else {
            EndVoice(*current, StopReason::Stopped, now);
        }
    }
    RemoveDead();
    controller.song = target;
    controller.current = StartSong(controller, target, now, crossfade);
    controller.playing = controller.current != 0;
    if (Voice* current = FindVoice(controller.current)) {
        Emit(AudioRecordKind::PlaylistSong, now, current, static_cast<float>(target));
        ScheduleFollower(controller, *current);
    }
}

void AudioEngine::NextSong(PlaylistHandle handle) {
    std::lock_guard lock(m_mutex);
    Controller* controller = FindController(handle.id);
    if (controller == nullptr || controller->list == nullptr || controller->list->m_Songs.empty()) return;
    // Past the end of a list that does not loop goes back to its start.
    int target = controller->playing ? WrapSong(*controller, controller->song + 1) : 0;
    // WrapSong gives -1 past the end of a list that does not loop, and this turns it into song 0.
    JumpToSong(*controller, std::max(target, 0));
}

void AudioEngine::PreviousSong(PlaylistHandle handle) {
    std::lock_guard lock(m_mutex);
    Controller* controller = FindController(handle.id);
    if (controller == nullptr || controller->list == nullptr || controller->list->m_Songs.empty()) return;
    // From song 0 of a looping list of 4 this goes to song 3; without looping the -1 becomes 0
    // below and the first song starts over.
    int target = controller->playing ? WrapSong(*controller, controller->song - 1) : 0;
    JumpToSong(*controller, std::max(target, 0));
}

void AudioEngine::SetPlaylistVolume(PlaylistHandle handle, float volume) {
    std::lock_guard lock(m_mutex);
    if (Controller* controller = FindController(handle.id)) {
        controller->volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
        // Cancels a running ramp, which RenderBlock would otherwise keep applying over the volume
        // just set.
        controller->fadeFramesLeft = 0;
    }
}

float AudioEngine::PlaylistVolume(PlaylistHandle handle) const {
    std::lock_guard lock(m_mutex);
    const Controller* controller = FindController(handle.id);
    return controller != nullptr ? controller->volume : 0.0f;
}

void AudioEngine::FadePlaylistVolume(PlaylistHandle handle, float target, float seconds) {
    std::lock_guard lock(m_mutex);
    Controller* controller = FindController(handle.id);
    if (controller == nullptr) return;
    controller->fadeTarget = std::isfinite(target) ? std::max(target, 0.0f) : 0.0f;
    // The ramp starts from the present volume, so a new call midway bends the old ramp without a
    // jump. RenderBlock moves it on even while the playlist is stopped.
    controller->fadeFramesLeft = Frames(seconds);
    if (controller->fadeFramesLeft == 0) controller->volume = controller->fadeTarget;
}

bool AudioEngine::IsPlaylistPlaying(PlaylistHandle handle) const {
    std::lock_guard lock(m_mutex);
    const Controller* controller = FindController(handle.id);
    return controller != nullptr && controller->playing;
}

int AudioEngine::CurrentSong(PlaylistHandle handle) const {
    std::lock_guard lock(m_mutex);
    const Controller* controller = FindController(handle.id);
    // The playing check matters because song keeps the target's index when JumpToSong could not
    // start it.
    return controller != nullptr && controller->playing ? controller->song : -1;
}

void AudioEngine::SetPlaylistMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    // Negative and non-finite values become 0, while values above 1 are kept. Controllers pick the
    // change up in the next block; effect voices are not affected.
    m_playlistMaster = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
}

float AudioEngine::PlaylistMasterVolume() const {
    std::lock_guard lock(m_mutex);
    return m_playlistMaster;
}

}  // namespace engine
