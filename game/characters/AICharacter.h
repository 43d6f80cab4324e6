#pragma once
// The body of every non-player character: a Character with a walking speed and a navigation agent.
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/Character.h"

namespace Dorvane::Characters {

class AICharacter : public Character {
    DORVANE_OBJECT(AICharacter, Character)

public:
    float m_MovementSpeed = 2.0f;
    // Set on the template; the agent beside the body when left empty.
    engine::Ref<engine::NavMeshAgent> NavMeshAgent;

    static void Reflect(engine::TypeBuilder<AICharacter>& t);

    void Awake() override;
    void Start() override;

protected:
    void OnDeath() override;
};

}  // namespace Dorvane::Characters
