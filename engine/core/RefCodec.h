#pragma once
// How Ref<T> fields read and write. Authored content names the target by id: an object or component id
// of the same file, else a data asset id. A component type is looked up on a referenced object. The
// reference is resolved after every object of the file exists, so it may point forward in the file.
// A live reference writes as {"$ptr": address}, which no content file may hold; clones copy references
// through the field registry instead (CloneObjectTree).
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldCodec.h"

#include <cstdint>

namespace engine {

template <typename T>
struct FieldCodec<Ref<T>> {
    static T* Resolve(Object* found) {
        if (!found) return nullptr;
        if (T* direct = dynamic_cast<T*>(found)) return direct;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* object = dynamic_cast<SceneObject*>(found)) return object->GetComponent<T>();
            if (auto* component = dynamic_cast<Component*>(found)) return component->GetObject().GetComponent<T>();
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto* component = dynamic_cast<Component*>(found)) return &component->GetObject();
        }
        return nullptr;
    }

    static void Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        out.Reset();
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return;
        if (v.is_object() && v.contains("$ptr")) {
            (void)v["$ptr"].get<std::uint64_t>();  // a value that is not even a number says so first
            ctx.Fail("object pointers are not allowed in content files");
        }
        if (!v.is_string()) detail::WrongKind(ctx, "a reference id (string) or null", v);
        std::string id = v.get<std::string>();
        ctx.Defer([&out, id](LoadContext& c) {
            if (!c.Resolver()) c.Fail("cannot resolve reference \"" + id + "\" here");
            Object* found = c.Resolver()->FindLocal(id);
            if (!found) found = c.Resolver()->FindAsset(id);
            if (!found) c.Fail("dangling reference \"" + id + "\"");
            T* target = Resolve(found);
            if (!target) c.Fail("\"" + id + "\" is a " + found->GetType().Name() + ", not a " + TypeOf<T>().Name());
            out.Reset(target);
        });
    }

    static bool HoldsReferences() { return true; }
    // A dead target stays dead: its address may already belong to another object.
    static void Remap(Ref<T>& v, const ObjectRemap& remap) {
        if (T* target = v.Get()) v.Reset(Resolve(remap.Map(target)));
    }

    static Json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        return Json{{"$ptr", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(static_cast<const Object*>(v.Get())))}};
    }
};

}  // namespace engine
