/*
 * Binds the modifier's three settings to their serialized names; the bake reads them in
 * NavMeshSurface::CollectGeometry.
 */
#include "engine/nav/NavMeshModifier.h"

namespace engine {

void NavMeshModifier::Reflect(TypeBuilder<NavMeshModifier>& t) {
    t.Field("m_IgnoreFromBuild", &NavMeshModifier::m_IgnoreFromBuild);
    t.Field("m_OverrideArea", &NavMeshModifier::m_OverrideArea);
    t.Field("m_Area", &NavMeshModifier::m_Area);
}

}  // namespace engine
