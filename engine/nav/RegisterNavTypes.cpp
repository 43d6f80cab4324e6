/*
 * Registers the two navigation enums with their names and numbers, then asks for the type
 * description of the four navigation components; the enum step can also be called by itself.
 */
#include "engine/nav/RegisterNavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavEnums() {
    RegisterEnum<NavAvoidance>({{"None", 0}, {"Low", 1}, {"Medium", 2}, {"Good", 3}, {"High", 4}});
    RegisterEnum<NavCollectObjects>({{"Children", 0}, {"All", 1}});
}

void RegisterNavTypes() {
    RegisterNavEnums();
    TypeOf<NavMeshSurface>();
    TypeOf<NavMeshAgent>();
    TypeOf<NavMeshObstacle>();
    TypeOf<NavMeshModifier>();
}

}  // namespace engine
