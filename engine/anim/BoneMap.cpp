/*
 * Build snapshots a hierarchy by object name; lookups read that snapshot.
 */
#include "engine/anim/BoneMap.h"

namespace engine {

void BoneMap::Build(SceneObject& root) {
    m_bones.clear();
    // try_emplace keeps the first object visited when names repeat, so later duplicates are
    // ignored.
    root.ForEachInHierarchy([this](SceneObject& o) { m_bones.try_emplace(o.Name(), &o); });
}

SceneObject* BoneMap::FindObject(std::string_view name) const {
    auto it = m_bones.find(name);
    return it == m_bones.end() ? nullptr : it->second.Get();
}

Transform* BoneMap::Find(std::string_view name) const {
    SceneObject* o = FindObject(name);
    return o ? &o->GetTransform() : nullptr;
}

}  // namespace engine
