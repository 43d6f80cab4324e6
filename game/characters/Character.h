#pragma once
// The base of the player and of every non-player character: it owns the Health beside it, dies exactly
// once when that health reaches zero and raises OnDead with itself.
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "game/flow/MissionCharacter.h"

#include <string>

namespace Dorvane::Characters {

class Health;

class Character : public MissionCharacter {
    DORVANE_OBJECT(Character, MissionCharacter)

public:
    engine::Ref<engine::Animator> m_Animator;
    std::string m_DeathSFX;

    engine::Event<Character, Character&> OnDead;

    static void Reflect(engine::TypeBuilder<Character>& t);

    // The base creation hook: takes the health beside it and the body's animator.
    void Awake() override;

    Dorvane::Characters::Health* GetHealth() const { return health.Get(); }
    engine::Animator* GetAnimator() const { return m_Animator.Get(); }

    // The handler on the health's OnDamage: dies once the health is at 0 or below.
    void OnDamage(int damageDealt, int currentHealth);

    // MissionCharacter
    Role GetRole() const override;
    DamageType GetLastDamageType() const override;
    engine::Subscription SubscribeDeath(std::function<void(MissionCharacter&)> onDied) override;

protected:
    // Runs during the death, after the animator's "IsDead" and before the sound and OnDead.
    virtual void OnDeath() {}

private:
    void Die();

    engine::Ref<Dorvane::Characters::Health> health;
};

}  // namespace Dorvane::Characters
