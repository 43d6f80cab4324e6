#pragma once
// Component lookups for the UI's per-frame walks. They test the reflected type (a pointer walk up the
// type's bases) instead of dynamic_cast, which costs a string compare per class on this platform and
// dominated the frame. Only for component types declared with DORVANE_OBJECT; interfaces (pointer
// handlers, ILayoutElement) still need dynamic_cast.
#include "engine/core/SceneObject.h"

namespace engine::ui_detail {

template <typename T>
bool Is(const Component& c) {
    return c.GetType().IsA(TypeOf<T>());
}

// The first live component of type T (or a subclass) on the object.
template <typename T>
T* Find(const SceneObject& object) {
    const TypeInfo& type = TypeOf<T>();
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->GetType().IsA(type)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::ui_detail
