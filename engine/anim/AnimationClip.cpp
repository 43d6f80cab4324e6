/*
 * Describes a clip's fields for loading, works out its duration and checks its curves. The check
 * uses the same name lookup that later resolves a property on an object, so a pair it accepts is
 * one the resolver knows.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimatedProperty.h"

#include <algorithm>

namespace engine {

void AnimationCurveBinding::Reflect(TypeBuilder<AnimationCurveBinding>& t) {
    t.Field("m_Path", &AnimationCurveBinding::m_Path);
    t.Field("m_Component", &AnimationCurveBinding::m_Component);
    t.Field("m_Property", &AnimationCurveBinding::m_Property);
    t.Field("m_Curve", &AnimationCurveBinding::m_Curve);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("m_WrapMode", &AnimationClip::m_WrapMode);
    t.Field("m_Length", &AnimationClip::m_Length);
    t.Field("m_Curves", &AnimationClip::m_Curves);
}

float AnimationClip::Length() const {
    if (m_Length > 0.0f) return m_Length;
    float end = 0.0f;
    for (const AnimationCurveBinding& binding : m_Curves) end = std::max(end, binding.m_Curve.EndTime());
    return end;
}

void AnimationClip::CheckContent(std::vector<ContentError>& problems) const {
    for (std::size_t i = 0; i < m_Curves.size(); ++i) {
        const AnimationCurveBinding& binding = m_Curves[i];
        const std::string at = "m_Curves[" + std::to_string(i) + "]";
        // The two tests are independent, so one curve can report both problems.
        if (binding.m_Curve.Length() == 0) problems.push_back(Problem(at + ".m_Curve", "no keys"));
        if (!IsAnimatableProperty(binding.m_Component, binding.m_Property))
            problems.push_back(Problem(at + ".m_Property", "\"" + binding.m_Component + "." + binding.m_Property +
                                                               "\" is not an animatable property"));
    }
}

void RegisterAnimationClipTypes() {
    // The numbers must follow the declaration order of AnimationWrapMode, or a name in content
    // would load as another mode.
    RegisterEnum<AnimationWrapMode>({{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 3}, {"ClampForever", 4}});
    TypeOf<AnimationClip>();
}

}  // namespace engine
