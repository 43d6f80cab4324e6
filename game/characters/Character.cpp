/*
 * Gives characters their shared life cycle: Awake connects the Health, has the body assembled and
 * picks the animator, and a health report of 0 or below then leads to Die. Death runs in a fixed
 * order: flag, animator, the subclass's OnDeath, sound and finally OnDead, so subscribers see a
 * character whose own death handling is done.
 */
#include "game/characters/Character.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/CharacterSetUp.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/EnemyConfig.h"
#include "game/characters/Health.h"
#include "game/characters/Hostage.h"

namespace Dorvane::Characters {

void Character::Reflect(engine::TypeBuilder<Character>& t) {
    t.Field("m_Animator", &Character::m_Animator);
    t.Field("m_DeathSFX", &Character::m_DeathSFX);
}

void Character::Awake() {
    health.Reset(GetComponent<Health>());
    if (!health) {
        engine::log::Error("Character on \"{}\" has no Health beside it", GetObject().Path());
    } else {
        Listen(health->OnDamage, [this](int dealt, int current) { OnDamage(dealt, current); });
    }
    // The body is assembled (skin model, gun, stats) before the animator is read from it.
    for (ICharacterSetUp* setUp : GetObject().GetComponents<ICharacterSetUp>()) setUp->EnsureSetUp();
    // The first animator of the body, or the skin model's.
    if (engine::Animator* animator = GetComponentInChildren<engine::Animator>()) m_Animator.Reset(animator);
    // A skin model's own animator takes precedence over the first one found; if neither exists,
    // the reflected m_Animator stays.
    if (EnemyModel* model = GetObject().GetComponentInChildren<EnemyModel>(); model && model->Animator)
        m_Animator.Reset(model->Animator.Get());
}

void Character::OnDamage(int /*damageDealt*/, int currentHealth) {
    if (currentHealth <= 0) Die();
}

void Character::Die() {
    if (IsDead) return;
    // Set before anything else runs, so further damage dealt from OnDeath or an OnDead handler
    // cannot start a second death.
    IsDead = true;
    if (engine::Animator* animator = m_Animator.Get()) animator->SetBool(AnimHashes::IsDeadKey, true);
    OnDeath();
    CharacterSounds::Play(m_DeathSFX, 1.0f);
    OnDead.Raise(*this);
}

MissionCharacter::Role Character::GetRole() const {
    // Hostage is tested first, so a hostage that also carries a Bandit component still counts as a
    // hostage.
    if (dynamic_cast<const Hostage*>(this)) return Role::Hostage;
    if (GetComponent<Bandit>()) return Role::Bandit;
    return Role::Other;
}

DamageType Character::GetLastDamageType() const {
    return health ? health->LastDamageType() : DamageType::Slash;
}

engine::Subscription Character::SubscribeDeath(std::function<void(MissionCharacter&)> onDied) {
    // The wrapper only adapts the argument type, passing the Character on as its MissionCharacter
    // base.
    return OnDead.Subscribe([onDied = std::move(onDied)](Character& c) { onDied(c); });
}

}  // namespace Dorvane::Characters
