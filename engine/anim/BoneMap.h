#pragma once
// BoneMap: the bones of a character, found by object name among the descendants of its root (first match
// in depth-first order, parents before children). A ragdoll drives these transforms once the animator is
// disabled; constraints and the kit look bones up here.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class BoneMap {
public:
    BoneMap() = default;
    explicit BoneMap(SceneObject& root) { Build(root); }

    void Build(SceneObject& root);
    void Clear() { m_bones.clear(); }

    // Null when no bone has that name or it has been destroyed.
    Transform* Find(std::string_view name) const;
    SceneObject* FindObject(std::string_view name) const;
    std::size_t Size() const { return m_bones.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Ref<SceneObject>, Hash, std::equal_to<>> m_bones;
};

}  // namespace engine
