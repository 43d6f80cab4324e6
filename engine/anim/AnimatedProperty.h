#pragma once
// The numbers an animation clip can drive, named as content names them: a component type and a property
// with its channel.
//
//   Transform      m_LocalPosition.x|y|z  m_LocalRotation.x|y|z (Euler degrees)  m_LocalScale.x|y|z
//   RectTransform  m_AnchoredPosition.x|y  m_SizeDelta.x|y  m_LocalScale.x|y|z
//   CanvasGroup    m_Alpha
//   Graphic        m_Color.r|g|b|a (any graphic: "Image", "Text", ...)
//
// A target is resolved once, when a clip starts; every write goes through the component's own setter so
// the UI sees the change.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace engine {

class SceneObject;
class Component;

enum class AnimatedPropertyKind { LocalPosition, LocalRotation, LocalScale, AnchoredPosition, SizeDelta, RectScale, GroupAlpha, GraphicColor };

struct AnimatedTarget {
    AnimatedPropertyKind kind = AnimatedPropertyKind::LocalPosition;
    SceneObject* object = nullptr;
    Ref<Component> component;  // empty for the Transform
    int channel = 0;
};

// Whether the name pair is an animatable property at all (checked when a clip loads).
bool IsAnimatableProperty(const std::string& componentType, const std::string& property);
// The property on `object`; none when the object has no such component or the name is unknown.
std::optional<AnimatedTarget> ResolveAnimatedProperty(SceneObject& object, const std::string& componentType,
                                                      const std::string& property);
// The property's channels (unused ones 0) and writing them all back.
Vec4 ReadAnimated(const AnimatedTarget& target);
void WriteAnimated(const AnimatedTarget& target, const Vec4& value);
// Two targets that read and write the same property (their channels may differ).
bool SameProperty(const AnimatedTarget& a, const AnimatedTarget& b);

}  // namespace engine
