#pragma once
// FxRegistry: the enabled particle systems, trails and outlines of a world, kept by their OnEnable and
// OnDisable, so the renderer draws them without searching the world each frame. Install() also picks
// up those enabled before the registry existed.
#include "engine/core/WorldSystem.h"
#include "engine/fx/EnabledList.h"

namespace engine {

class Component;
class Outline;
class ParticleSystem;
class TrailRenderer;
class World;

class FxRegistry : public WorldSystem {
public:
    explicit FxRegistry(World& world) : m_world(world) {}
    static FxRegistry& Install(World& world);
    // The registry of the component's world, if it has one.
    static FxRegistry* Of(const Component& component);

    EnabledList<ParticleSystem>& Particles() { return m_particles; }
    EnabledList<TrailRenderer>& Trails() { return m_trails; }
    EnabledList<Outline>& Outlines() { return m_outlines; }
    const EnabledList<ParticleSystem>& Particles() const { return m_particles; }
    const EnabledList<TrailRenderer>& Trails() const { return m_trails; }
    const EnabledList<Outline>& Outlines() const { return m_outlines; }

private:
    World& m_world;
    EnabledList<ParticleSystem> m_particles;
    EnabledList<TrailRenderer> m_trails;
    EnabledList<Outline> m_outlines;
};

}  // namespace engine
