/*
 * Exposes the rig root, hostage flag and both pair lists by name; the tag and layers stay
 * compile-time constants.
 */
#include "game/characters/RagdollCloner.h"

namespace Dorvane {

void RagdollCloner::Reflect(engine::TypeBuilder<RagdollCloner>& t) {
    t.Field("m_SourceRigRoot", &RagdollCloner::m_SourceRigRoot)
        .Field("m_IsHostage", &RagdollCloner::m_IsHostage)
        .Field("m_TargetRig", &RagdollCloner::m_TargetRig)
        .Field("_sourceRig", &RagdollCloner::_sourceRig);
}

}  // namespace Dorvane
