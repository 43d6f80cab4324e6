#pragma once
// Plays one chosen clip of keyframed curves on this object and its children (transforms, and UI
// properties such as anchored positions, scales, group alphas and colours; see AnimatedProperty.h): the
// component the weapon and menu parts call for a reload, a holster or a panel's pop.
//
// m_Clips lists the clips it may play, by their asset ids; m_Clip is the one Play() starts and the one
// played when the object is enabled with m_PlayAutomatically. Time is the scaled game clock unless
// m_UnscaledTime. Playing a clip binds its curves to the objects it names (a missing child or component
// is an error naming the clip and curve, and that curve is left out); Stop keeps the pose it reached.
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

namespace engine {

class LegacyAnimation : public Component {
    DORVANE_OBJECT(LegacyAnimation, Component)

public:
    Ref<AnimationClip> m_Clip;
    std::vector<Ref<AnimationClip>> m_Clips;
    bool m_PlayAutomatically = true;
    AnimationWrapMode m_WrapMode = AnimationWrapMode::Default;  // Default: each clip's own
    bool m_UnscaledTime = false;

    static void Reflect(TypeBuilder<LegacyAnimation>& t);

    // Starts the default clip, or the named one (m_Clip or one of m_Clips), from its beginning. False when
    // there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view clipName) const;
    const AnimationClip* CurrentClip() const { return current.Get(); }
    // Seconds into the current clip; setting it applies that moment at once.
    float Time() const { return time; }
    void SetTime(float seconds);
    AnimationWrapMode EffectiveWrapMode() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Channel {
        std::size_t property;  // index into `properties`
        int channel;
        const AnimationCurve* curve;
    };
    struct Property {
        AnimatedTarget target;
        Vec4 value;  // channels no curve drives keep what they were when the clip started
    };

    AnimationClip* FindClip(std::string_view clipName) const;
    void Bind(AnimationClip& clip);
    void Apply();
    float ClipTime() const;

    Ref<AnimationClip> current;
    std::vector<Property> properties;
    std::vector<Channel> channels;
    float time = 0.0f;
    bool playing = false;
};

}  // namespace engine
