#pragma once
// NavMeshModifier: changes how its object and everything under it enter a NavMeshSurface bake: left out,
// or in another area than the surface's default.
#include "engine/core/Component.h"

namespace engine {

class NavMeshModifier : public Component {
    DORVANE_OBJECT(NavMeshModifier, Component)

public:
    bool m_IgnoreFromBuild = false;
    bool m_OverrideArea = false;
    int m_Area = 0;

    static void Reflect(TypeBuilder<NavMeshModifier>& t);
};

}  // namespace engine
