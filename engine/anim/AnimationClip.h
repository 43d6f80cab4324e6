#pragma once
// A clip of keyframed curves for the legacy animation component: each curve drives one number of one
// component on the animated object or a child of it, named by path ("Panel/Title"), component type and
// property ("m_LocalPosition.x", "m_AnchoredPosition.y", "m_Alpha", "m_Color.a"). Clips are data assets:
//
//   { "$type": "AnimationClip", "m_WrapMode": "Once",
//     "m_Curves": [ { "m_Path": "Popup", "m_Component": "RectTransform", "m_Property": "m_LocalScale.x",
//                     "m_Curve": [[0, 0.8], [0.25, 1]] } ] }
//
// The animatable properties are listed by AnimatedProperty.h; an unknown one is a content error of the
// clip (reported as it loads and listed by `dorvane-tools validate`), naming its file and curve.
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/DataAsset.h"

#include <string>
#include <vector>

namespace engine {

// What happens at the end of a clip.
enum class AnimationWrapMode {
    Default,       // a component's setting: the clip's own mode
    Once,          // the last frame is applied and the clip stops
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last frame and keeps playing
};

struct AnimationCurveBinding {
    std::string m_Path;       // child of the animated object, "" for the object itself
    std::string m_Component;  // component type name, e.g. "Transform", "RectTransform", "CanvasGroup", "Image"
    std::string m_Property;
    AnimationCurve m_Curve;
    static void Reflect(TypeBuilder<AnimationCurveBinding>& t);
};

class AnimationClip : public DataAsset {
    DORVANE_OBJECT(AnimationClip, DataAsset)

public:
    AnimationWrapMode m_WrapMode = AnimationWrapMode::Once;
    float m_Length = 0.0f;  // seconds; 0: the last key of any curve
    std::vector<AnimationCurveBinding> m_Curves;

    static void Reflect(TypeBuilder<AnimationClip>& t);

    float Length() const;
    // A curve with no keys or a property nothing can animate ("m_Curves[2].m_Property").
    void CheckContent(std::vector<ContentError>& problems) const override;
};

void RegisterAnimationClipTypes();

}  // namespace engine
