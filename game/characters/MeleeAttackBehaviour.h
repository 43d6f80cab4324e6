#pragma once
// An enemy without a gun fights hand to hand: started with the player as its target it walks to where
// the player stood, and from its arrival strikes at the pace of its attack record, each blow landing as
// slash damage after the record's register delay. It stops when the player dies and goes on 1.5 s after
// the player is revived.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/characters/AlertTypes.h"
#include "game/characters/GunWeapon.h"

namespace engine {
class Animator;
}
namespace Dorvane::NavigationHelpers {
class MoveToTargetOnNavmesh;
}
namespace Dorvane::Characters {
class AICharacter;
}

namespace Dorvane::Characters::Behaviours::NPC {

class MeleeWeapon : public engine::Component {
    DORVANE_OBJECT(MeleeWeapon, engine::Component)

public:
    Behaviours::NPC::AttackData AttackData;

    static void Reflect(engine::TypeBuilder<MeleeWeapon>& t);
};

class MeleeAttackBehaviour : public engine::Component, public IAttackBehaviour {
    DORVANE_OBJECT(MeleeAttackBehaviour, engine::Component)

public:
    bool m_HasWeapon = false;
    Behaviours::NPC::AttackData m_DefaultAttackData;
    engine::Ref<MeleeWeapon> m_MeleeWeapon;

    static void Reflect(engine::TypeBuilder<MeleeAttackBehaviour>& t);

    void OnEnable() override;
    void Update() override;

    void AttackTarget(engine::SceneObject* player) override;
    Behaviours::NPC::AttackData& AttackData();
    bool HasReachedTarget() const { return _reachedTarget; }
    int BlowsStruck() const { return blows; }
    int BlowsLanded() const { return landed; }

private:
    void Strike();

    engine::Ref<engine::SceneObject> _target;
    engine::Ref<Characters::AICharacter> _aiCharacter;
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetOnNavmesh;
    bool _canHit = false;
    engine::Ref<engine::Animator> _animator;
    bool _reachedTarget = false;
    engine::Subscription arrival;
    int blows = 0;
    int landed = 0;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
