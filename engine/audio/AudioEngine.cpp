/*
 * Turns play requests into voices and controls them until they end. A request is resolved to a
 * group and variation, room is made under the voice limits, and StartVoice appends the voice to
 * m_voices. Calls that touch voices hold m_mutex and work through helpers that take no lock
 * themselves. Ending a voice has two steps, marking it dead and then erasing it, so loops over
 * m_voices stay valid. Voices point into the current library, which ties their life to it, and
 * each change of note is passed to the recorder if one is set.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Names that mean "no sound" in content.
bool IsNoGroup(std::string_view name) { return name.empty() || name == "[Uncategorized]"; }

// NaN, infinities and negative values all become 0, so a bad volume gives silence instead of
// spoiling the mix.
float NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

// Reserving the full limit means that StartVoice, which calls MakeRoom first, can append without
// reallocating. The empty library spares the lookups a null test.
AudioEngine::AudioEngine(AudioEngineConfig config)
    : m_sampleRate(std::clamp(config.sampleRate, 8000, 192000)), m_maxVoices(std::max(1, config.maxVoices)) {
    m_voices.reserve(static_cast<std::size_t>(m_maxVoices));
    m_library = std::make_shared<SoundGroupLibrary>();
}

AudioEngine::~AudioEngine() = default;

// Voices, sequence cursors and controllers hold raw pointers into the old library, so the voices
// are ended, with their records still able to read group names, before the library is replaced.
// Controllers then look up their playlist again by name, and stay stopped. A null library becomes
// an empty one.
void AudioEngine::SetLibrary(std::shared_ptr<const SoundGroupLibrary> library) {
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) EndVoice(voice, StopReason::Stopped, SampleClock());
    RemoveDead();
    m_library = library ? std::move(library) : std::make_shared<SoundGroupLibrary>();
    m_sequenceCursor.clear();
    for (Controller& controller : m_controllers) {
        controller.playing = false;
        controller.song = controller.nextSong = -1;
        controller.current = controller.next = 0;
        controller.list = m_library->FindPlaylist(controller.name);
        controller.variationCursor.assign(controller.list ? controller.list->m_Songs.size() : 0, 0);
    }
}

std::shared_ptr<const SoundGroupLibrary> AudioEngine::Library() const {
    std::lock_guard lock(m_mutex);
    return m_library;
}

// The negated test also turns NaN into 0, and the cap keeps the product well inside 64 bits. At
// 48000 Hz, 0.5 s is 24000 frames.
std::int64_t AudioEngine::Frames(double seconds) const {
    if (!(seconds > 0.0)) return 0;
    return std::llround(std::min(seconds, 1.0e7) * m_sampleRate);
}

// Picks the variation to play. A variation named by the caller wins and leaves the sequence cursor
// alone; otherwise the choice is the single one, a random one, or the next in sequence. Names that
// mean no sound fail silently, and unknown names warn once each through m_warnedNames. The caller
// must hold the lock, as the cursors and warned names change here.
std::optional<AudioEngine::Choice> AudioEngine::Resolve(std::string_view name, const PlayParams& params) {
    if (IsNoGroup(name)) return std::nullopt;
    const SoundGroup* group = m_library->FindGroup(name);
    if (group == nullptr || group->m_Variations.empty()) {
        if (m_warnedNames.insert("group:" + std::string(name)).second)
            log::Warning("Audio: unknown sound group \"{}\"", name);
        return std::nullopt;
    }
    int count = static_cast<int>(group->m_Variations.size());
    if (!params.variation.empty()) {
        int index = group->FindVariation(params.variation);
        if (index < 0 && m_warnedNames.insert("variation:" + std::string(name) + "/" + params.variation).second)
            log::Warning("Audio: sound group \"{}\" has no variation \"{}\"", name, params.variation);
        if (index < 0) return std::nullopt;
        return Choice{group, index};
    }
    if (count == 1) return Choice{group, 0};
    if (group->m_VariationMode == VariationMode::Random) return Choice{group, random::Range(0, count)};
    // The cursor holds the index to play next. With three variations the first call returns 0 and
    // stores 1, and later calls return 1, 2, then 0 again.
    for (auto& [g, cursor] : m_sequenceCursor) {
        if (g != group) continue;
        int index = cursor;
        cursor = (cursor + 1) % count;
        return Choice{group, index};
    }
    m_sequenceCursor.emplace_back(group, 1 % count);
    return Choice{group, 0};
}

VoiceHandle AudioEngine::Play(std::string_view group, float volume, std::optional<float> pitch, double delay) {
    PlayParams params;
    params.volume = volume;
    params.pitch = pitch;
    params.delay = delay;
    return Play(group, params);
}

VoiceHandle AudioEngine::Play(std::string_view name, const PlayParams& params) {
    std::lock_guard lock(m_mutex);
    std::optional<Choice> choice = Resolve(name, params);
    if (!choice) return {};
    const SoundVariation& variation = choice->group->m_Variations[static_cast<std::size_t>(choice->variation)];
    float pitch = variation.m_Pitch;
    // A pitch from the caller replaces the variation's pitch and its random part. Otherwise the
    // random part is an offset: pitch 1 with a range of -0.1 to 0.1 gives 0.9 to 1.1. An empty or
    // reversed range adds nothing.
    if (params.pitch && *params.pitch > 0.0f)
        pitch = *params.pitch;
    else if (variation.m_RandomPitchMax > variation.m_RandomPitchMin)
        pitch += random::Range(variation.m_RandomPitchMin, variation.m_RandomPitchMax);
    return StartVoice(choice->group, choice->variation, variation.m_Clip, params,
                      choice->group->m_Volume * variation.m_Volume, pitch, 0);
}

// The time is a point on the engine's own clock, not a delay; one that has already passed starts
// the sound now.
VoiceHandle AudioEngine::PlayScheduled(std::string_view group, double clockTime, float volume) {
    PlayParams params;
    params.volume = volume;
    params.startTime = clockTime;
    return Play(group, params);
}

// Plays a clip without a group: variation is -1, the base volume is 1, and no group limit applies,
// only the limit on all voices.
VoiceHandle AudioEngine::PlayClip(std::string_view name, const PlayParams& params) {
    std::lock_guard lock(m_mutex);
    std::shared_ptr<const AudioClip> clip = m_library->ClipPointer(name);
    if (!clip) {
        if (!name.empty() && m_warnedNames.insert("clip:" + std::string(name)).second)
            log::Warning("Audio: unknown clip \"{}\"", name);
        return {};
    }
    float pitch = params.pitch && *params.pitch > 0.0f ? *params.pitch : 1.0f;
    return StartVoice(nullptr, -1, std::move(clip), params, 1.0f, pitch, 0);
}

VoiceHandle AudioEngine::FadeIn(std::string_view group, float seconds, float volume) {
    PlayParams params;
    params.volume = volume;
    params.fadeIn = seconds;
    return Play(group, params);
}

// Applies the group's own limit first, then the limit on all voices, stealing the oldest voice
// where allowed. Playlist voices are neither counted for the group nor stolen, so effects cannot
// cut off music. A group limit of 0 or less means no limit. False means the new sound must be
// dropped.
bool AudioEngine::MakeRoom(const SoundGroup* group) {
    if (group != nullptr && group->m_Voices > 0) {
        Voice* oldest = nullptr;
        int count = 0;
        for (Voice& voice : m_voices) {
            if (voice.dead || voice.playlist != 0 || voice.group != group) continue;
            ++count;
            if (oldest == nullptr) oldest = &voice;  // ids grow, so the first is the oldest
        }
        if (count >= group->m_Voices) {
            if (group->m_Retrigger == Retrigger::Ignore) return false;
            EndVoice(*oldest, StopReason::Stolen, SampleClock());
            // Erasing here makes oldest invalid, and frees a slot so that the limit on all voices
            // below need not take a second voice.
            RemoveDead();
        }
    }
    if (static_cast<int>(m_voices.size()) >= m_maxVoices) {
        auto oldest = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.playlist == 0; });
        // Every slot belongs to a playlist, so nothing may be stolen.
        if (oldest == m_voices.end()) return false;
        EndVoice(*oldest, StopReason::Stolen, SampleClock());
        RemoveDead();
    }
    return true;
}

// Gives an empty handle when the sound cannot start. A playlist of 0 marks an ordinary sound, any
// other value the playlist that owns the voice.
VoiceHandle AudioEngine::StartVoice(const SoundGroup* group, int variation, std::shared_ptr<const AudioClip> clip,
                                    const PlayParams& params, float baseVolume, float pitch, std::uint64_t playlist) {
    // Tested before MakeRoom, so a clip that cannot play does not steal a voice from one that can.
    if (!clip || clip->FrameCount() == 0 || clip->sampleRate <= 0) return {};
    if (!MakeRoom(playlist == 0 ? group : nullptr)) return {};
    const std::int64_t now = SampleClock();
    Voice voice;
    voice.id = m_nextId++;
    voice.group = group;
    voice.variation = variation;
    voice.clip = std::move(clip);
    voice.playlist = playlist;
    // An absolute start time wins over a delay, and the next line moves a start in the past up to
    // now.
    std::int64_t start = params.startTime ? Frames(*params.startTime) : now + Frames(params.delay);
    voice.startFrame = std::max(start, now);
    voice.loop = params.loop.value_or(group != nullptr && group->m_Loop);
    voice.pitch = std::clamp(pitch, 0.01f, 8.0f);
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz engine steps 0.5. The
    // clamp on pitch keeps this above zero.
    voice.step = double(voice.pitch) * voice.clip->sampleRate / m_sampleRate;
    voice.volume = baseVolume * NonNegative(params.volume);
    Emit(AudioRecordKind::Scheduled, voice.startFrame, &voice);
    if (params.fadeIn > 0.0f) {
        // The gain must be 0 before BeginFade, which works out its step from the current gain. At
        // least one frame is passed, as a very short fade can round to 0 and BeginFade divides by
        // it.
        voice.fadeGain = 0.0f;
        BeginFade(voice, 1.0f, std::max<std::int64_t>(1, Frames(params.fadeIn)), false);
        Emit(AudioRecordKind::FadeIn, now, &voice, params.fadeIn);
    }
    m_voices.push_back(std::move(voice));
    // The local voice has been moved from, so the id is read from the stored one.
    return VoiceHandle{m_voices.back().id};
}

// Dead voices count as gone. The pointer leads into m_voices, so it holds only until a voice is
// added or erased.
AudioEngine::Voice* AudioEngine::FindVoice(std::uint64_t id) {
    for (Voice& voice : m_voices)
        if (voice.id == id && !voice.dead) return &voice;
    return nullptr;
}

const AudioEngine::Voice* AudioEngine::FindVoice(std::uint64_t id) const {
    for (const Voice& voice : m_voices)
        if (voice.id == id && !voice.dead) return &voice;
    return nullptr;
}

// Only marks the voice, so it can be called while looping over m_voices; the caller follows with
// RemoveDead. The first test gives each voice at most one Stopped record, and a voice that never
// started is recorded as Cancelled whatever the reason passed.
void AudioEngine::EndVoice(Voice& voice, StopReason reason, std::int64_t frame) {
    if (voice.dead) return;
    voice.dead = true;
    Emit(AudioRecordKind::Stopped, frame, &voice, 0.0f, voice.started ? reason : StopReason::Cancelled);
}

void AudioEngine::RemoveDead() {
    std::erase_if(m_voices, [](const Voice& voice) { return voice.dead; });
}

// Starts from the current gain, so a fade that replaces another does not jump: from 0.6 to 0 over
// 24000 frames the step is -0.000025. The frame count must be above 0.
void AudioEngine::BeginFade(Voice& voice, float target, std::int64_t frames, bool stopAfter) {
    voice.fadeTarget = target;
    voice.fadeFramesLeft = frames;
    voice.fadeStep = (target - voice.fadeGain) / static_cast<float>(frames);
    voice.stopAfterFade = stopAfter;
}

// A voice that has not started has nothing to fade, so it ends at once, as it does for a zero
// time. Otherwise it stays in m_voices with stopAfterFade set, still using a slot during the fade.
void AudioEngine::FadeOutLocked(Voice& voice, float seconds) {
    const std::int64_t frames = Frames(seconds);
    if (!voice.started || frames <= 0) {
        EndVoice(voice, StopReason::Stopped, SampleClock());
        return;
    }
    BeginFade(voice, 0.0f, frames, true);
    Emit(AudioRecordKind::FadeOut, SampleClock(), &voice, seconds);
}

void AudioEngine::Stop(VoiceHandle handle) {
    std::lock_guard lock(m_mutex);
    if (Voice* voice = FindVoice(handle.id)) EndVoice(*voice, StopReason::Stopped, SampleClock());
    RemoveDead();
}

// Leaves playlist voices alone even when they play from this group, and cannot match PlayClip
// voices, which have no group.
void AudioEngine::StopGroup(std::string_view name) {
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices)
        if (voice.playlist == 0 && voice.group != nullptr && voice.group->m_Name == name)
            EndVoice(voice, StopReason::Stopped, SampleClock());
    RemoveDead();
}

// Stops effects and PlayClip voices; music from playlists plays on.
void AudioEngine::StopAll() {
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices)
        if (voice.playlist == 0) EndVoice(voice, StopReason::Stopped, SampleClock());
    RemoveDead();
}

// Dead voices are skipped here because FadeOutLocked, unlike EndVoice, does not test for them.
void AudioEngine::FadeOut(std::string_view name, float seconds) {
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices)
        if (!voice.dead && voice.playlist == 0 && voice.group != nullptr && voice.group->m_Name == name)
            FadeOutLocked(voice, seconds);
    RemoveDead();
}

void AudioEngine::FadeOutVoice(VoiceHandle handle, float seconds) {
    std::lock_guard lock(m_mutex);
    if (Voice* voice = FindVoice(handle.id)) FadeOutLocked(*voice, seconds);
    RemoveDead();
}

// Replaces the volume given at Play but keeps the content's part: group 0.8, variation 0.5 and
// volume 0.5 give 0.2. A running fade is separate and goes on.
void AudioEngine::SetVolume(VoiceHandle handle, float volume) {
    std::lock_guard lock(m_mutex);
    Voice* voice = FindVoice(handle.id);
    if (voice == nullptr) return;
    float base = 1.0f;
    if (voice->group != nullptr)
        base = voice->group->m_Volume * voice->group->m_Variations[static_cast<std::size_t>(voice->variation)].m_Volume;
    voice->volume = base * NonNegative(volume);
}

// Replaces the variation's pitch and random part. Zero, negative and NaN values are ignored, and
// step must be worked out again here with the same formula as in StartVoice.
void AudioEngine::SetPitch(VoiceHandle handle, float pitch) {
    std::lock_guard lock(m_mutex);
    Voice* voice = FindVoice(handle.id);
    if (voice == nullptr || !(pitch > 0.0f)) return;
    voice->pitch = std::clamp(pitch, 0.01f, 8.0f);
    voice->step = double(voice->pitch) * voice->clip->sampleRate / m_sampleRate;
}

void AudioEngine::SetLoop(VoiceHandle handle, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* voice = FindVoice(handle.id)) voice->loop = loop;
}

// A paused voice keeps its slot, so it still counts towards the limits and can still be stolen.
void AudioEngine::Pause(VoiceHandle handle) {
    std::lock_guard lock(m_mutex);
    if (Voice* voice = FindVoice(handle.id)) voice->paused = true;
}

void AudioEngine::Resume(VoiceHandle handle) {
    std::lock_guard lock(m_mutex);
    if (Voice* voice = FindVoice(handle.id)) voice->paused = false;
}

// Also true for a voice that is scheduled but has not started; Info tells the two apart.
bool AudioEngine::IsPlaying(VoiceHandle handle) const {
    std::lock_guard lock(m_mutex);
    const Voice* voice = FindVoice(handle.id);
    return voice != nullptr && !voice->paused;
}

// Unlike StopGroup, this does not leave out playlist voices, so it can stay true after StopGroup.
bool AudioEngine::IsGroupPlaying(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) {
        return !v.dead && !v.paused && v.group != nullptr && v.group->m_Name == name;
    });
}

std::optional<VoiceInfo> AudioEngine::Info(VoiceHandle handle) const {
    std::lock_guard lock(m_mutex);
    const Voice* voice = FindVoice(handle.id);
    if (voice == nullptr) return std::nullopt;
    VoiceInfo info;
    if (voice->group != nullptr) {
        info.group = voice->group->m_Name;
        info.variation = voice->group->m_Variations[static_cast<std::size_t>(voice->variation)].m_Name;
    }
    info.clip = voice->clip->name;
    info.sampleCount = voice->clip->FrameCount();
    info.sampleRate = voice->clip->sampleRate;
    info.clipLength = voice->clip->Length();
    info.startTime = static_cast<double>(voice->startFrame) / m_sampleRate;
    info.pitch = voice->pitch;
    info.started = voice->started;
    info.paused = voice->paused;
    info.loop = voice->loop;
    return info;
}

// Shares its warning key with Resolve, so an unknown group is logged once whichever of the two
// meets it first.
std::vector<std::string> AudioEngine::Variations(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    const SoundGroup* group = m_library->FindGroup(name);
    if (group == nullptr) {
        if (!IsNoGroup(name) && m_warnedNames.insert("group:" + std::string(name)).second)
            log::Warning("Audio: unknown sound group \"{}\"", name);
        return names;
    }
    for (const SoundVariation& variation : group->m_Variations) names.push_back(variation.m_Name);
    return names;
}

// Includes voices that are paused or waiting for their start time.
int AudioEngine::VoiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

// Only stores the flag. Play does not look at it, so sounds still take voices and are recorded
// while sound is off.
void AudioEngine::SetSoundEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

bool AudioEngine::SoundEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

void AudioEngine::SetMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_masterVolume = NonNegative(volume);
}

float AudioEngine::MasterVolume() const {
    std::lock_guard lock(m_mutex);
    return m_masterVolume;
}

// The engine does not own the recorder: it must live until it is replaced or cleared with null.
void AudioEngine::SetRecorder(AudioRecorder* recorder) {
    std::lock_guard lock(m_mutex);
    m_recorder = recorder;
}

// Returns before building a record when nobody listens. Callers here hold the lock while Record
// runs, so a recorder must not wait for a thread that is itself calling the engine. A frame of
// 96000 at 48000 Hz is recorded as 2 s.
void AudioEngine::Emit(AudioRecordKind kind, std::int64_t frame, const Voice* voice, float value, StopReason reason,
                       std::uint64_t playlist) {
    if (m_recorder == nullptr) return;
    AudioRecord record;
    record.kind = kind;
    record.frame = frame;
    record.time = static_cast<double>(frame) / m_sampleRate;
    record.value = value;
    record.reason = reason;
    record.playlist = PlaylistHandle{playlist};
    if (voice != nullptr) {
        record.voice = VoiceHandle{voice->id};
        // The voice's own playlist takes the place of the argument, which serves records that have
        // no voice.
        if (voice->playlist != 0) record.playlist = PlaylistHandle{voice->playlist};
        if (voice->group != nullptr) {
            record.group = voice->group->m_Name;
            record.variation = voice->group->m_Variations[static_cast<std::size_t>(voice->variation)].m_Name;
        }
        record.clip = voice->clip->name;
    }
    m_recorder->Record(record);
}

}  // namespace engine
