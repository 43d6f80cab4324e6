/*
 * Maps a component type and property name to a typed target, then reads or writes that target as a
 * Vec4. Lookup checks the names against one fixed table; ResolveAnimatedProperty adds the object
 * and the component instance to the entry it finds. ReadAnimated and WriteAnimated switch on the
 * stored kind, so no names are compared once a target exists. A new property needs a kind, a table
 * row and a case in both switches.
 */
#include "engine/anim/AnimatedProperty.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

struct PropertyName {
    std::string_view component;  // a type name, or a base of the named type
    std::string_view property;
    AnimatedPropertyKind kind;
    std::string_view channels;   // the letters after the dot; empty: the property is one number
};

// The order of the letters in channels is the order of the Vec4 components in ReadAnimated and
// WriteAnimated, since a letter's position becomes the channel index. m_LocalScale is listed for
// two components, so the property name alone does not identify a row.
constexpr std::array<PropertyName, 8> kProperties{{
    {"Transform", "m_LocalPosition", AnimatedPropertyKind::LocalPosition, "xyz"},
    {"Transform", "m_LocalRotation", AnimatedPropertyKind::LocalRotation, "xyz"},
    {"Transform", "m_LocalScale", AnimatedPropertyKind::LocalScale, "xyz"},
    {"RectTransform", "m_AnchoredPosition", AnimatedPropertyKind::AnchoredPosition, "xy"},
    {"RectTransform", "m_SizeDelta", AnimatedPropertyKind::SizeDelta, "xy"},
    {"RectTransform", "m_LocalScale", AnimatedPropertyKind::RectScale, "xyz"},
    {"CanvasGroup", "m_Alpha", AnimatedPropertyKind::GroupAlpha, ""},
    {"Graphic", "m_Color", AnimatedPropertyKind::GraphicColor, "rgba"},
}};

const TypeInfo* TypeNamed(std::string_view name) { return TypeRegistry::Global().Find(name); }

// The entry and channel for a name pair; the component type must be the entry's or derive from it.
const PropertyName* Lookup(const std::string& componentType, const std::string& property, int& channel) {
    // "m_Color.a" splits into base "m_Color" and letter "a", which gives channel 3 in "rgba".
    // Without a dot, find returns npos, substr takes the whole name and the letter stays empty.
    const std::size_t dot = property.find('.');
    const std::string_view base = std::string_view(property).substr(0, dot);
    const std::string_view letter = dot == std::string::npos ? std::string_view() : std::string_view(property).substr(dot + 1);
    for (const PropertyName& entry : kProperties) {
        if (entry.property != base) continue;
        // An equal name matches without the registry; otherwise both names must be registered and
        // the named type must derive from the row's type, as "Image" does from "Graphic".
        const bool typeMatches = componentType == entry.component || [&] {
            const TypeInfo* named = TypeNamed(componentType);
            const TypeInfo* wanted = TypeNamed(entry.component);
            return named && wanted && named->IsA(*wanted);
        }();
        // Goes on to the next row instead of failing, because a later row may hold the same
        // property for another component.
        if (!typeMatches) continue;
        if (entry.channels.empty()) {
            if (!letter.empty()) return nullptr;
            channel = 0;
            return &entry;
        }
        // The row is settled by now, so a missing, longer or unknown channel fails the whole
        // lookup: "m_LocalPosition" and "m_LocalPosition.w" both give null.
        if (letter.size() != 1) return nullptr;
        const std::size_t at = entry.channels.find(letter.front());
        if (at == std::string_view::npos) return nullptr;
        channel = static_cast<int>(at);
        return &entry;
    }
    return nullptr;
}

template <typename T>
T* As(const AnimatedTarget& target) {
    // dynamic_cast of a null pointer gives null, so callers need only one test for a missing
    // component and one of the wrong type.
    return dynamic_cast<T*>(target.component.Get());
}

}  // namespace

bool IsAnimatableProperty(const std::string& componentType, const std::string& property) {
    int channel = 0;
    return Lookup(componentType, property, channel) != nullptr;
}

std::optional<AnimatedTarget> ResolveAnimatedProperty(SceneObject& object, const std::string& componentType,
                                                      const std::string& property) {
    AnimatedTarget target;
    // Lookup writes the channel straight into the target; the default kind set by the struct is
    // replaced just below.
    const PropertyName* entry = Lookup(componentType, property, target.channel);
    if (!entry) return std::nullopt;
    target.kind = entry->kind;
    target.object = &object;
    // Transform properties are reached through the object itself, so no component is searched for
    // and the reference stays empty.
    if (entry->component == "Transform") return target;
    // Searches by the type the caller named, not the row's base type: "Text" on an object must
    // find a Text and not just any Graphic. The first living match in component order is used.
    const TypeInfo* type = TypeNamed(componentType);
    if (!type) return std::nullopt;
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && component->GetType().IsA(*type)) {
            target.component.Reset(component.get());
            return target;
        }
    }
    return std::nullopt;
}

Vec4 ReadAnimated(const AnimatedTarget& target) {
    const Transform& transform = target.object->GetTransform();
    switch (target.kind) {
        case AnimatedPropertyKind::LocalPosition: return Vec4(transform.LocalPosition(), 0.0f);
        case AnimatedPropertyKind::LocalRotation: return Vec4(transform.LocalEulerAngles(), 0.0f);
        case AnimatedPropertyKind::LocalScale: return Vec4(transform.LocalScale(), 0.0f);
        case AnimatedPropertyKind::AnchoredPosition:
            if (auto* rect = As<RectTransform>(target)) return Vec4(rect->AnchoredPosition(), 0.0f, 0.0f);
            break;
        case AnimatedPropertyKind::SizeDelta:
            if (auto* rect = As<RectTransform>(target)) return Vec4(rect->SizeDelta(), 0.0f, 0.0f);
            break;
        case AnimatedPropertyKind::RectScale:
            if (auto* rect = As<RectTransform>(target)) return Vec4(rect->LocalScale(), 0.0f);
            break;
        case AnimatedPropertyKind::GroupAlpha:
            if (auto* group = As<CanvasGroup>(target)) return Vec4(group->Alpha(), 0.0f, 0.0f, 0.0f);
            break;
        case AnimatedPropertyKind::GraphicColor:
            if (auto* graphic = As<Graphic>(target)) {
                const Color& c = graphic->GetColor();
                return {c.r, c.g, c.b, c.a};
            }
            break;
    }
    // Reached when the component can't be had as the expected type; the caller gets zeros.
    return Vec4(0.0f);
}

// Writes all channels of the property together. To drive only y of a position, read the Vec4,
// replace its second component and write it back, or x and z are overwritten with whatever value
// holds.
void WriteAnimated(const AnimatedTarget& target, const Vec4& value) {
    if (!target.object || !target.object->IsAlive()) return;
    Transform& transform = target.object->GetTransform();
    switch (target.kind) {
        case AnimatedPropertyKind::LocalPosition: transform.SetLocalPosition(Vec3(value)); return;
        case AnimatedPropertyKind::LocalRotation: transform.SetLocalEulerAngles(Vec3(value)); return;
        case AnimatedPropertyKind::LocalScale: transform.SetLocalScale(Vec3(value)); return;
        case AnimatedPropertyKind::AnchoredPosition:
            if (auto* rect = As<RectTransform>(target)) rect->SetAnchoredPosition(Vec2(value));
            return;
        case AnimatedPropertyKind::SizeDelta:
            if (auto* rect = As<RectTransform>(target)) rect->SetSizeDelta(Vec2(value));
            return;
        case AnimatedPropertyKind::RectScale:
            if (auto* rect = As<RectTransform>(target)) rect->SetLocalScale(Vec3(value));
            return;
        case AnimatedPropertyKind::GroupAlpha:
            if (auto* group = As<CanvasGroup>(target)) group->SetAlpha(value.x);
            return;
        case AnimatedPropertyKind::GraphicColor:
            if (auto* graphic = As<Graphic>(target)) graphic->SetColor(Color{value.x, value.y, value.z, value.w});
            return;
    }
}

// Transform targets have an empty component, so kind and object tell them apart. The kind is also
// needed on one component: m_AnchoredPosition and m_SizeDelta share the same RectTransform.
bool SameProperty(const AnimatedTarget& a, const AnimatedTarget& b) {
    return a.kind == b.kind && a.object == b.object && a.component.Peek() == b.component.Peek();
}

}  // namespace engine
