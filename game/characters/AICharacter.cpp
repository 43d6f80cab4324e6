/*
 * Settles on a navigation agent in Awake, so that Start can give it the walking speed and death
 * can switch it off; a body with no agent simply skips those steps.
 */
#include "game/characters/AICharacter.h"

#include "engine/core/SceneObject.h"

namespace Dorvane::Characters {

void AICharacter::Reflect(engine::TypeBuilder<AICharacter>& t) {
    t.Field("m_MovementSpeed", &AICharacter::m_MovementSpeed);
    t.Field("NavMeshAgent", &AICharacter::NavMeshAgent);
}

void AICharacter::Awake() {
    Character::Awake();
    if (!NavMeshAgent) NavMeshAgent.Reset(GetComponent<engine::NavMeshAgent>());
}

void AICharacter::Start() {
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->SetSpeed(m_MovementSpeed);
}

void AICharacter::OnDeath() {
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->SetEnabled(false);
}

}  // namespace Dorvane::Characters
