/*
 * Creates a world's effects registry, filling it with the components already enabled, and finds it
 * again from a component.
 */
#include "engine/fx/FxRegistry.h"

#include "engine/core/World.h"
#include "engine/fx/Outline.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"

namespace engine {

FxRegistry& FxRegistry::Install(World& world) {
    if (auto* existing = world.GetSystem<FxRegistry>()) return *existing;
    auto& registry = world.AddSystem<FxRegistry>(world);
    // The search can be wider than the enabled set, so each result is tested; Add ignores a
    // component that is already listed.
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
        if (p->IsActiveAndEnabled()) registry.m_particles.Add(*p);
    for (TrailRenderer* t : world.FindObjectsOfType<TrailRenderer>())
        if (t->IsActiveAndEnabled()) registry.m_trails.Add(*t);
    for (Outline* o : world.FindObjectsOfType<Outline>())
        if (o->IsActiveAndEnabled()) registry.m_outlines.Add(*o);
    return registry;
}

// Null when the object is in no scene or its world has no registry, so callers must check.
FxRegistry* FxRegistry::Of(const Component& component) {
    const SceneObject& object = component.GetObject();
    if (!object.GetScene()) return nullptr;
    return object.GetWorld().GetSystem<FxRegistry>();
}

}  // namespace engine
