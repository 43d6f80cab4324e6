#pragma once
// How Ref<T> fields read and write. Authored content names the target by id: an object or component id
// of the same file, else a data asset id. A component type is looked up on a referenced object. The
// reference is resolved after every object of the file exists, so it may point forward in the file.
// Live clones write {"$ptr": address} and map it back to the clone's own objects.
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
            auto* original = reinterpret_cast<Object*>(static_cast<std::uintptr_t>(v["$ptr"].get<std::uint64_t>()));
            ctx.Defer([&out, original](LoadContext& c) {
                Object* mapped = c.Resolver() ? c.Resolver()->MapClonedPointer(original) : original;
                out.Reset(Resolve(mapped));
            });
            return;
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

    static Json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        return Json{{"$ptr", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(static_cast<const Object*>(v.Get())))}};
    }
};

}  // namespace engine
