#pragma once
// The physical ragdoll of a character, built from another package's ragdoll rig by `dorvane-tools
// clone-ragdoll`: each rigid body of the source rig gives the character's bone of the same name a rigid
// body, a collider of the same shape, a joint and a damage receiver with its settings. The lists hold the
// pairs the last run made (one index, one pair). The game gives the component no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Dorvane {

class RagdollCloner : public engine::Component {
    DORVANE_OBJECT(RagdollCloner, engine::Component)

public:
    static constexpr const char* kBodyPartTag = "Blood";
    static constexpr int kEnemyPartLayer = 17;
    static constexpr int kHostagePartLayer = 18;

    engine::Ref<engine::SceneObject> m_SourceRigRoot;
    bool m_IsHostage = false;
    std::vector<engine::Ref<engine::SceneObject>> m_TargetRig;  // this character's bones
    std::vector<engine::Ref<engine::Rigidbody>> _sourceRig;     // the source bodies, pair by pair

    static void Reflect(engine::TypeBuilder<RagdollCloner>& t);
};

}  // namespace Dorvane
