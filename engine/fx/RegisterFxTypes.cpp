/*
 * Gives the fx enums their names and numbers and registers the module's component and asset types
 * in one call.
 */
#include "engine/fx/RegisterFxTypes.h"

#include "engine/fx/FloatingNumbers.h"
#include "engine/fx/Outline.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SceneObjectPool.h"
#include "engine/fx/TrailRenderer.h"

namespace engine {

void RegisterFxTypes() {
    // The numbers repeat the enumerators' implicit values, so reordering or inserting an
    // enumerator means changing its table here too.
    RegisterEnum<ParticleShape>({{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}});
    RegisterEnum<ParticleSimulationSpace>({{"Local", 0}, {"World", 1}});
    RegisterEnum<ParticleStopBehavior>({{"StopEmitting", 0}, {"StopEmittingAndClear", 1}});
    RegisterEnum<OutlineMode>({{"Always", 0}, {"VisibleOnly", 1}, {"HiddenOnly", 2}});
    TypeOf<ParticleSystem>();
    TypeOf<TrailRenderer>();
    TypeOf<Outline>();
    TypeOf<SceneObjectPool>();
    TypeOf<PooledObject>();
    TypeOf<FloatingNumberStyle>();
}

}  // namespace engine
