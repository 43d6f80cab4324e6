/*
 * Prepares an armed enemy in two stages. Awake adds it to the level's enemy total, has the body
 * assembled, scales its hit points and arranges for aiming to end at death. Start then begins the
 * idle pose, if one is switched on, and listens for the alert that ends it. The pose itself is
 * driven through the animator of the AICharacter on the same object.
 */
#include "game/characters/Bandit.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/CharacterSetUp.h"
#include "game/characters/Health.h"
#include "game/characters/IAlertSource.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

#include <cmath>

namespace Dorvane::Characters {

void Bandit::Reflect(engine::TypeBuilder<Bandit>& t) {
    t.Field("m_PlayIdleAnimation", &Bandit::m_PlayIdleAnimation);
    t.Field("m_IdleAnimationId", &Bandit::m_IdleAnimationId);
    t.Field("m_IdleAnimationDelay", &Bandit::m_IdleAnimationDelay);
    t.Field("m_IsBoss", &Bandit::m_IsBoss);
}

int Bandit::ScaledHealth(int maxHealth, float multiplier) {
    // nearbyint rounds in the default mode, to nearest with ties to even: 62.5 gives 62, 87.5 gives 88.
    return static_cast<int>(std::nearbyint(static_cast<float>(maxHealth) * multiplier));
}

void Bandit::Awake() {
    // This is the one place where the bandit is counted, so the LevelController must exist before
    // the bandit wakes.
    if (LevelController* controller = LevelController::Instance()) {
        ++controller->TotalEnemy;
    } else {
        engine::log::Warning("Bandit \"{}\" is in a scene without a LevelController", GetObject().Path());
    }
    _alertController = GetComponent<IAlertSource>();

    // Stats and armour first, the level's scaling after: no creation order loses the scaling.
    for (ICharacterSetUp* setUp : GetObject().GetComponents<ICharacterSetUp>()) setUp->EnsureSetUp();
    // Without a LevelManager the factor is 1. The loop below also reaches the Health of child
    // objects, such as armour: at a factor of 1.5, 150 hit points become 225.
    const float multiplier = LevelManager::Instance ? LevelManager::Instance->GetCurrentEnemyHealthMultiplier() : 1.0f;
    for (Health* health : GetObject().GetComponentsInChildren<Health>())
        health->SetMaxHealth(ScaledHealth(health->MaxHealth, multiplier));
    _aimIkUpdater.Reset(GetObject().GetComponentInChildren<Behaviours::NPC::AimIkUpdater>());
    if (Dorvane::Characters::AICharacter* body = AICharacter()) {
        Listen(body->OnDead, [this](Character&) {
            if (Behaviours::NPC::AimIkUpdater* aim = _aimIkUpdater.Get()) {
                aim->SetAimIkForced(0.0f);
                aim->SetEnabled(false);
            }
        });
    }
}

void Bandit::Start() {
    if (!m_PlayIdleAnimation) return;
    PlayIdleAnimation();
    if (_alertController) Listen(_alertController->AlertedEvent(), [this] { StopIdleAnimation(); });
}

Dorvane::Characters::AICharacter* Bandit::AICharacter() {
    // The lookup is repeated until it finds a body, so asking too early does no lasting harm.
    if (!_aiCharacter) _aiCharacter.Reset(GetComponent<Dorvane::Characters::AICharacter>());
    return _aiCharacter.Get();
}

// A bandit without an alert source counts as not alerted.
bool Bandit::IsAlerted() const { return _alertController && _alertController->IsAlert(); }

void Bandit::PlayIdleAnimation() {
    if (!m_PlayIdleAnimation || IsAlerted()) return;
    idleStart = engine::Tweens::DelayedCall(m_IdleAnimationDelay, [this] {
                    Dorvane::Characters::AICharacter* body = AICharacter();
                    engine::Animator* animator = body ? body->GetAnimator() : nullptr;
                    if (!animator) return;
                    // The pose id is set before the trigger, so the animator already has it when
                    // it acts on the trigger.
                    animator->SetInt(AnimHashes::EnemyIdleId, static_cast<int>(m_IdleAnimationId));
                    animator->SetTrigger(AnimHashes::EnemyPlayIdle);
                }, true).SetLink(Life());
}

void Bandit::StopIdleAnimation() {
    Dorvane::Characters::AICharacter* body = AICharacter();
    if (engine::Animator* animator = body ? body->GetAnimator() : nullptr) animator->SetInt(AnimHashes::EnemyIdleId, 0);
    // Clearing the setting makes later calls to PlayIdleAnimation return at once, so the pose is
    // not started anew after an alert.
    m_PlayIdleAnimation = false;
}

}  // namespace Dorvane::Characters
