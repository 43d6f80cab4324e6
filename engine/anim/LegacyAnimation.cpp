/*
 * Plays keyframed clips by turning curve bindings into direct targets once, then sampling them
 * each frame. Bind resolves every binding to an object property, groups curves that drive the same
 * property, and applies the first pose. Update advances the raw time and Apply maps it through the
 * wrap mode, evaluates all channels and writes each property once. Stopping only halts the clock,
 * so the bound clip can still be posed through SetTime.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

namespace {

// "Panel/Title": each step a direct child by name.
SceneObject* FindChildPath(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    // An empty path returns the root itself, so such a curve drives this object. A missing step
    // makes the pointer null and ends the loop. Among children of the same name the first one
    // wins.
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (SceneObject* child : at->Children())
            if (child->Name() == name) {
                next = child;
                break;
            }
        at = next;
        // For "Panel/Title" the first pass looks up "Panel" and leaves "Title". The second finds
        // no slash, takes the whole rest as the name and empties the path.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

}  // namespace

void LegacyAnimation::Reflect(TypeBuilder<LegacyAnimation>& t) {
    t.Field("m_Clip", &LegacyAnimation::m_Clip);
    t.Field("m_Clips", &LegacyAnimation::m_Clips);
    t.Field("m_PlayAutomatically", &LegacyAnimation::m_PlayAutomatically);
    t.Field("m_WrapMode", &LegacyAnimation::m_WrapMode);
    t.Field("m_UnscaledTime", &LegacyAnimation::m_UnscaledTime);
}

AnimationClip* LegacyAnimation::FindClip(std::string_view clipName) const {
    // The default clip is tried first, so it wins over an entry in m_Clips with the same id.
    if (AnimationClip* clip = m_Clip.Get(); clip && clip->Id() == clipName) return clip;
    for (const Ref<AnimationClip>& ref : m_Clips)
        if (AnimationClip* clip = ref.Get(); clip && clip->Id() == clipName) return clip;
    return nullptr;
}

bool LegacyAnimation::Play() {
    AnimationClip* clip = m_Clip.Get();
    if (!clip) {
        log::Warning("LegacyAnimation on \"{}\": no default clip (m_Clip)", GetObject().Path());
        return false;
    }
    Bind(*clip);
    return true;
}

bool LegacyAnimation::Play(std::string_view clipName) {
    AnimationClip* clip = FindClip(clipName);
    if (!clip) {
        log::Warning("LegacyAnimation on \"{}\": no clip \"{}\" in m_Clip or m_Clips", GetObject().Path(), clipName);
        return false;
    }
    Bind(*clip);
    return true;
}

void LegacyAnimation::Bind(AnimationClip& clip) {
    current.Reset(&clip);
    properties.clear();
    channels.clear();
    for (std::size_t i = 0; i < clip.m_Curves.size(); ++i) {
        const AnimationCurveBinding& binding = clip.m_Curves[i];
        SceneObject* object = FindChildPath(GetObject(), binding.m_Path);
        std::optional<AnimatedTarget> target =
            object ? ResolveAnimatedProperty(*object, binding.m_Component, binding.m_Property) : std::nullopt;
        if (!target) {
            log::Error("{}: m_Curves[{}]: \"{}\" has no {}.{} under \"{}\"", clip.SourceFile(), i, binding.m_Path,
                       binding.m_Component, binding.m_Property, GetObject().Path());
            continue;
        }
        // Curves for, say, x and y of one position share a single entry. With separate entries,
        // each write would put back the other's starting value.
        std::size_t index = 0;
        while (index < properties.size() && !SameProperty(properties[index].target, *target)) ++index;
        if (index == properties.size()) properties.push_back({*target, ReadAnimated(*target)});
        // The pointer refers into the clip's m_Curves, so that list must not be resized or freed
        // while these channels are in use.
        channels.push_back({index, target->channel, &binding.m_Curve});
    }
    time = 0.0f;
    playing = true;
    Apply();
}

void LegacyAnimation::Stop() {
    playing = false;
}

bool LegacyAnimation::IsPlaying(std::string_view clipName) const {
    return playing && current && current->Id() == clipName;
}

AnimationWrapMode LegacyAnimation::EffectiveWrapMode() const {
    // The component's setting wins, then the clip's, then Once, so the result is never Default.
    if (m_WrapMode != AnimationWrapMode::Default) return m_WrapMode;
    const AnimationClip* clip = current.Get();
    return clip && clip->m_WrapMode != AnimationWrapMode::Default ? clip->m_WrapMode : AnimationWrapMode::Once;
}

void LegacyAnimation::SetTime(float seconds) {
    // Only negative times are cut off. Time past the end is kept and folded into the clip by
    // ClipTime.
    time = std::max(0.0f, seconds);
    Apply();
}

float LegacyAnimation::ClipTime() const {
    const AnimationClip* clip = current.Get();
    const float length = clip ? clip->Length() : 0.0f;
    if (length <= 0.0f) return 0.0f;
    switch (EffectiveWrapMode()) {
        case AnimationWrapMode::Loop: return std::fmod(time, length);
        case AnimationWrapMode::PingPong: {
            const float phase = std::fmod(time, 2.0f * length);
            // With a length of 2, a time of 3 gives phase 3 and samples at 1, on the way back.
            return phase <= length ? phase : 2.0f * length - phase;
        }
        default: return std::min(time, length);
    }
}

void LegacyAnimation::Apply() {
    if (!current) return;
    const float at = ClipTime();
    for (const Channel& channel : channels) properties[channel.property].value[channel.channel] = channel.curve->Evaluate(at);
    for (const Property& property : properties) WriteAnimated(property.target, property.value);
}

void LegacyAnimation::OnEnable() {
    if (m_PlayAutomatically && m_Clip) Play();
}

void LegacyAnimation::OnDisable() { Stop(); }

void LegacyAnimation::Update() {
    if (!playing || !current) return;
    const engine::Time& frameClock = GetWorld().GetTime();
    time += m_UnscaledTime ? frameClock.UnscaledDeltaTime() : frameClock.DeltaTime();
    Apply();
    // Checked after Apply so that the last pose is written: at length 1, a step to 1.03 samples at
    // 1.0 and then playback ends.
    if (EffectiveWrapMode() == AnimationWrapMode::Once && time >= current->Length()) playing = false;
}

}  // namespace engine
