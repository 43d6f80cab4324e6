/*
 * Decides frame by frame which triangles can be kept and which are built again. Refresh gathers
 * the candidate objects, works out a hull and signature for each, moves its entry between the
 * static and dynamic sides, drops entries not seen this frame, and only then rebuilds the parts
 * that need it. Entries live across frames, keyed by object address, while the outline map lasts
 * for one call. The returned flags say which part's geometry was rebuilt.
 */
#include "engine/render/SceneCache.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FxRegistry.h"
#include "engine/fx/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <unordered_set>

namespace engine::render {

void SceneCache::Gather(World& world, std::vector<SceneObject*>& out) const {
    out.clear();
    const RenderSystem* system = world.GetSystem<RenderSystem>();
    const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
    if (system == nullptr || physics == nullptr) {
        // No registries to read: every active object that may draw.
        for (Scene* scene : world.Scenes())
            for (SceneObject* root : scene->RootObjects())
                if (root->ActiveInHierarchy())
                    root->ForEachInHierarchy([&out](SceneObject& object) {
                        if (!object.ActiveInHierarchy()) return;
                        for (const auto& c : object.Components())
                            if (c->IsAlive() && c->Enabled() && (dynamic_cast<const MeshRenderer*>(c.get()) || dynamic_cast<const Collider*>(c.get()))) {
                                out.push_back(&object);
                                return;
                            }
                    });
        return;
    }
    // An object with a renderer and two colliders can be reported three times by the registries.
    // The set lets it through once; a repeat would put its triangles into the geometry again.
    std::unordered_set<const SceneObject*> seen;
    auto add = [&](SceneObject& object) {
        if (object.ActiveInHierarchy() && seen.insert(&object).second) out.push_back(&object);
    };
    system->MeshRenderers().ForEach([&](MeshRenderer& r) { add(r.GetObject()); });
    physics->ForEachCollider([&](Collider& c) {
        if (c.IsActiveAndEnabled()) add(c.GetObject());
    });
}

SceneCache::Changes SceneCache::Refresh(World& world, const SceneGeometryOptions& options) {
    ++m_frame;
    Changes changes;
    Gather(world, m_gathered);

    // Shown outlines by object: a hull is looked up by walking up from each drawn object.
    std::unordered_map<const SceneObject*, const Outline*> outlines;
    const bool hulls = Outline::HullOutlineEnabled();
    const FxRegistry* fx = world.GetSystem<FxRegistry>();
    if (hulls && fx)
        fx->Outlines().ForEach([&outlines](Outline& o) {
            if (o.IsShown()) outlines.emplace(&o.GetObject(), &o);
        });
    auto hullFor = [&](const SceneObject& object) -> std::optional<OutlineHull> {
        if (!hulls) return std::nullopt;
        if (!fx) return FindOutlineHull(object);
        // The object itself is tried first, then its parents, so the nearest shown outline wins,
        // as in FindOutlineHull, but with one map lookup per level.
        for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
            if (auto it = outlines.find(o); it != outlines.end()) return HullOf(*it->second);
        return std::nullopt;
    };

    m_dynamicObjects.clear();
    for (SceneObject* object : m_gathered) {
        const std::optional<OutlineHull> hull = hullFor(*object);
        const std::uint64_t signature = SignatureOf(*object, hull, options);
        auto [it, added] = m_entries.try_emplace(object);
        Entry& entry = it->second;
        // The map key is only an address, which a later object can reuse, so an entry whose
        // reference is empty is reset as new. New objects start in the static part, which costs
        // one rebuild.
        if (added || !entry.object) {
            entry = Entry{Ref<SceneObject>(object), signature, m_frame, 0, true};
            changes.staticPart = true;
        } else if (entry.signature != signature) {
            entry.signature = signature;
            entry.quietFrames = 0;
            if (entry.inStatic) {
                entry.inStatic = false;
                changes.staticPart = true;
            }
        } else if (!entry.inStatic && ++entry.quietFrames >= kSettleFrames) {
            // With a change on frame 100 the count is zero; frames 101 to 130 without another
            // raise it to 30, so the object rejoins on frame 130.
            entry.inStatic = true;
            changes.staticPart = true;
        }
        entry.seenAt = m_frame;
        if (!entry.inStatic) m_dynamicObjects.push_back(object);
    }
    // Objects that stopped drawing (disabled, destroyed, deactivated).
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.seenAt == m_frame) {
            ++it;
            continue;
        }
        // Only a static object leaves triangles behind in kept geometry; the dynamic list is
        // refilled on every call.
        if (it->second.inStatic) changes.staticPart = true;
        it = m_entries.erase(it);
    }

    if (changes.staticPart) {
        m_static.Clear();
        for (SceneObject* object : m_gathered)
            if (m_entries.at(object).inStatic) m_static.CollectObject(*object, options, hullFor(*object));
        ++m_staticBuilds;
    }
    const bool dynamicEmpty = m_dynamicObjects.empty();
    // The extra pass after the last dynamic object has left clears its old triangles and reports
    // the change once; after that an empty dynamic part costs nothing.
    if (!dynamicEmpty || !m_dynamicWasEmpty) {
        m_dynamic.Clear();
        for (SceneObject* object : m_dynamicObjects) m_dynamic.CollectObject(*object, options, hullFor(*object));
        changes.dynamicPart = true;
    }
    m_dynamicWasEmpty = dynamicEmpty;
    return changes;
}

}  // namespace engine::render
