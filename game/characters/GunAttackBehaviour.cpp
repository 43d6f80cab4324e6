/*
 * Runs an enemy's gun from target to reload. AttackTarget stores the player and prepares the
 * stance; from then on Update turns the enemy each frame and passes a row of gates before it
 * starts a burst. The burst fires its first shot at once and the others by timer, and
 * FireCompleted closes it, restarts the attack interval and tells listeners such as a pending
 * flight or cover change. The base class holds aiming, shooting and hit decisions, while the
 * derived one adds the gates, the reload and the pause after damage.
 */
#include "game/characters/GunAttackBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/EnemyConfig.h"
#include "game/characters/EnemyHiveMind.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/Health.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Characters::Behaviours::NPC {

using KorvaKit::Utilities::RandomNumber;

namespace {
// Draws points in the square and rejects the corners, which spreads the results evenly over the
// disc: (0.9, 0.9) has a squared length of 1.62 and is drawn again, (0.6, 0.6) has 0.72 and is
// returned.
engine::Vec2 RandomInsideUnitCircle() {
    for (;;) {
        const engine::Vec2 p{RandomNumber::GetNextRandomNumber(engine::Vec2(-1.0f, 1.0f)), RandomNumber::GetNextRandomNumber(engine::Vec2(-1.0f, 1.0f))};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

void RangeAttackBehaviour::Reflect(engine::TypeBuilder<RangeAttackBehaviour>& t) {
    t.Field("m_InitialFireDelay", &RangeAttackBehaviour::m_InitialFireDelay);
    t.Field("m_Accuracy", &RangeAttackBehaviour::m_Accuracy);
    t.Field("m_Weapon", &RangeAttackBehaviour::m_Weapon);
    t.Field("m_CanTakeCover", &RangeAttackBehaviour::m_CanTakeCover);
}

void RangeAttackBehaviour::Start() {
    _bandit.Reset(GetComponent<Bandit>());
    _aiCharacter.Reset(GetComponent<AICharacter>());
    if (AICharacter* body = _aiCharacter.Get()) _animator.Reset(body->GetAnimator());
    _aimIkUpdater.Reset(GetObject().GetComponentInChildren<AimIkUpdater>());
    _coverBehaviour.Reset(GetComponent<CoverBehaviour>());
    if (CoverBehaviour* cover = _coverBehaviour.Get(); cover && m_CanTakeCover) cover->SetEnabled(true);
    // The enemy's configuration armed it: its gun and the accuracy of its stats.
    if (auto* config = GetComponent<EnemyConfig>()) {
        // A weapon already assigned wins over the configured gun, whereas the accuracy is replaced
        // whenever the configuration has stats.
        if (!m_Weapon && config->Gun()) m_Weapon.Reset(config->Gun()->GetComponent<GunWeapon>());
        if (config->m_Stats) m_Accuracy = config->Accuracy();
    }
    if (GunWeapon* gun = m_Weapon.Get())
        gun->SetDamageMultiplier(LevelManager::Instance ? LevelManager::Instance->GetCurrentEnemyDamageMultiplier() : 1.0f);
}

void RangeAttackBehaviour::OnDestroy() { _burstTween.Kill(); }

void RangeAttackBehaviour::SetGunWeapon(GunWeapon* weapon) { m_Weapon.Reset(weapon); }

bool RangeAttackBehaviour::HasAmmo() const {
    const GunWeapon* gun = m_Weapon.Get();
    return gun && (gun->HasInfiniteAmmo() || gun->CurrentAmmo > 0);
}

// The target may be any object of the player, so the search goes up the parents first and then
// down the children.
IPlayerTarget* RangeAttackBehaviour::Player() const {
    engine::SceneObject* player = target.Get();
    if (!player) return nullptr;
    if (auto* found = player->GetComponentInParent<IPlayerTarget>()) return found;
    return player->GetComponentInChildren<IPlayerTarget>();
}

void RangeAttackBehaviour::AttackTarget(engine::SceneObject* player) { AttackTargetInternal(player); }

void RangeAttackBehaviour::AttackTargetInternal(engine::SceneObject* player) {
    if (!Enabled()) return;
    m_InitialFireDelay.Reset();
    // The first burst after a new target waits for the initial delay, not for an attack interval
    // left from before.
    weaponReadyToShoot = true;
    target.Reset(player);
    // The fighter turns itself to the player; its agent only carries it.
    if (AICharacter* body = _aiCharacter.Get())
        if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) agent->SetUpdateRotation(false);
    if (CoverBehaviour* cover = _coverBehaviour.Get(); cover && m_CanTakeCover) {
        cover->EnsureCoverToAttack();
        if (cover->HasCoverPlace() || cover->HasStandingPlace()) {
            _readyToShoot = true;
            return;
        }
    }
    // No cover use, or no free place: the enemy fights standing where it is.
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::InStandingPlace, true);
    if (AimIkUpdater* aim = _aimIkUpdater.Get()) aim->SetAimIkWeight(1.0f, 20.0f);
}

// Turns about the vertical axis only, as both directions are flattened, and decides whether the
// enemy faces the player closely enough to shoot. Without a target the earlier answer stays.
void RangeAttackBehaviour::RotateTowardsTarget(float dt) {
    engine::SceneObject* player = target.Get();
    if (!player) return;
    engine::Vec3 to = player->GetTransform().Position() - GetTransform().Position();
    to.y = 0.0f;
    const float length = glm::length(to);
    const engine::Vec3 direction = length > 1e-5f ? to / length : engine::Vec3(0.0f);
    if (length > 1e-5f) {
        const engine::Quat wanted = engine::math::LookRotation(direction);
        // Each frame covers a share of the remaining angle: at dt = 1/60 the share is 0.25, so 40
        // degrees become 30. The cap at 1 stops a long frame from turning past the player.
        GetTransform().SetRotation(glm::normalize(glm::slerp(GetTransform().Rotation(), wanted, std::min(1.0f, dt * 15.0f))));
    }
    engine::Vec3 forward = GetTransform().Forward();
    forward.y = 0.0f;
    const float lengths = glm::length(forward) * glm::length(direction);
    // Within 5 degrees counts as facing. The clamp keeps rounding from pushing the cosine outside
    // the range of acos, and a player straight above or below, who gives no flat direction, counts
    // as faced.
    _readyToShoot = lengths < 1e-6f || glm::degrees(std::acos(std::clamp(glm::dot(forward, direction) / lengths, -1.0f, 1.0f))) < 5.0f;
}

// The count includes the shot fired here and is capped by the magazine: a draw of 5 with 2 rounds
// left gives 2, one now and one by timer. A count below 2 still fires once.
void RangeAttackBehaviour::StartFiring() {
    GunWeapon* gun = m_Weapon.Get();
    if (!gun) return;
    int count = RandomNumber::GetNextRandomNumber(glm::ivec2(static_cast<int>(gun->m_BurstShotCount.x), static_cast<int>(gun->m_BurstShotCount.y)));
    if (!gun->HasInfiniteAmmo()) count = std::min(count, gun->CurrentAmmo);
    Fire();
    if (count < 2 || !gun->m_HasBurstShot) {
        FireCompleted();
        return;
    }
    _burstTween.Kill();
    // The burst's other shots follow one interval apart; it completes with the last.
    burstRemaining = count - 1;
    _burstTween = engine::Tweens::DelayedCall(gun->m_BurstShotInterval, [this] { BurstShot(); }).SetLink(Life());
}

// Each shot arms the timer for the next, so the interval is read afresh every time. With
// burstRemaining at 2 the first call leaves 1 and rearms, the second leaves 0 and completes the
// burst.
void RangeAttackBehaviour::BurstShot() {
    Fire();
    if (--burstRemaining <= 0) {
        if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(AnimHashes::AttackKey);
        FireCompleted();
        return;
    }
    const float interval = m_Weapon ? m_Weapon->m_BurstShotInterval : 0.1f;
    _burstTween = engine::Tweens::DelayedCall(interval, [this] { BurstShot(); }).SetLink(Life());
}

// A shot can be dropped by the returns below, but the burst keeps counting down in BurstShot, so
// FireCompleted still comes and nobody waits for it in vain.
void RangeAttackBehaviour::Fire() {
    AICharacter* body = _aiCharacter.Get();
    GunWeapon* gun = m_Weapon.Get();
    IPlayerTarget* player = Player();
    if ((body && body->IsDead) || !gun || !player) return;
    // An empty magazine never fires: the shot is dropped and the reload follows the burst.
    if (!HasAmmo()) return;
    isFiring = true;
    ++shotsFired;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(AnimHashes::AttackKey);
    const float distance = glm::length(target->GetTransform().Position() - GetTransform().Position());
    // The second argument falls with distance: 1 at the player, 0.75 at 17.5 units, 0.5 from 35
    // units on.
    CharacterSounds::Play(gun->m_AttackData.AttackSFX, 0.5f + 0.5f * std::clamp(1.0f - distance / 35.0f, 0.0f, 1.0f));

    const bool mayHit = RandomNumber::CheckProbability(m_Accuracy) && player->CanBeShot();
    // MustGetHit overrides both a failed accuracy roll and a player who cannot be shot at the
    // moment.
    const bool hit = mayHit || player->MustGetHit();
    const float a = RandomNumber::GetNextRandomNumber(engine::Vec2(0.1f, 0.25f));
    const float b = RandomNumber::GetNextRandomNumber(engine::Vec2(-0.25f, 0.25f));
    const engine::Transform& root = target->GetTransform();
    engine::Vec3 offset;
    // A hit lands within 0.1 units of the aim point. A miss is pushed at least 0.1 sideways, to
    // the side chosen for this burst, and up to 0.25 up or down.
    if (hit) {
        const engine::Vec2 p = RandomInsideUnitCircle();
        offset = root.Right() * (0.1f * p.x) + root.Up() * (0.1f * p.y);
    } else {
        offset = root.Right() * (preferLeftShooting ? -a : a) + root.Up() * b;
    }
    engine::SceneObject* eye = player->Eye();
    // Without an eye object the aim is 1.6 units above the target's origin.
    const engine::Vec3 aim = (eye ? eye->GetTransform().Position() : root.Position() + engine::Vec3(0.0f, 1.6f, 0.0f)) + offset;
    bool registered = false;
    if (hit) {
        // Damage is dealt once per shot, before the pellets; they only receive the result, so a
        // larger m_ShotCount does not deal more damage here.
        registered = player->DealDamage(gun->GetAttackDamage(), DamageType::Bullet);
        if (registered) ++hitsDealt;
    }
    for (int pellet = 0; pellet < std::max(1, gun->m_ShotCount); ++pellet) {
        engine::Vec3 at = aim;
        if (pellet > 0) {
            const engine::Vec2 q = RandomInsideUnitCircle();
            at = aim + root.Right() * (0.1f * q.x) + root.Up() * (0.1f * q.y);
        }
        // Cartridges are spent per shot, not per pellet.
        if (pellet > 0 && !gun->HasInfiniteAmmo()) ++gun->CurrentAmmo;
        gun->Fire(at, registered);
    }
    if (Environment::Room* room = Environment::Room::CurrentRoom())
        if (auto* bandit = GetComponent<MissionCharacter>()) room->EnemyWeaponFired(*bandit);
}

// The firing flag is cleared before the event, so a listener that asks IsFiring sees the burst as
// over. The side for misses is drawn after it, which keeps all misses of one burst on the same
// side.
void RangeAttackBehaviour::FireCompleted() {
    isFiring = false;
    ++_fireCount;
    weaponReadyToShoot = false;
    if (CoverBehaviour* cover = _coverBehaviour.Get(); cover && m_CanTakeCover) cover->TrackShotFiredWhileInCover();
    if (GunWeapon* gun = m_Weapon.Get()) gun->AttackInterval().Reset();
    OnFireCompleted.Raise();
    preferLeftShooting = RandomNumber::GetNextRandomNumber(engine::Vec2(0.0f, 1.0f)) > 0.5f;
}

void GunAttackBehaviour::Reflect(engine::TypeBuilder<GunAttackBehaviour>& t) {
    t.Field("CanShoot", &GunAttackBehaviour::CanShoot);
    t.Field("m_SkipReloadAnimation", &GunAttackBehaviour::m_SkipReloadAnimation);
}

void GunAttackBehaviour::Start() {
    // The base fills _aiCharacter, which the damage listener below needs.
    RangeAttackBehaviour::Start();
    if (LevelController* level = LevelController::Instance()) _enemyHiveMind.Reset(level->GetComponent<EnemyHiveMind>());
    if (AICharacter* body = _aiCharacter.Get())
        if (Health* health = body->GetHealth())
            Listen(health->OnDamage, [this](int, int) { _lastDamageTakenAt = static_cast<float>(GetWorld().GetTime().TimeSinceStart()); });
}

// The order of the gates matters. The attack interval is polled even while the enemy reloads or
// hides, so it can run out meanwhile. Turning comes before the ready test that depends on it and
// goes on during a burst, and the initial delay is consulted only once the enemy faces the player.
void GunAttackBehaviour::Update() {
    AICharacter* body = _aiCharacter.Get();
    engine::SceneObject* player = target.Get();
    if (!body || body->IsDead || !player) return;
    if (auto* character = player->GetComponent<MissionCharacter>(); character && character->IsDead) return;
    GunWeapon* gun = m_Weapon.Get();
    if (!gun) return;
    if (!weaponReadyToShoot) weaponReadyToShoot = gun->AttackInterval().IsReady();
    if (!CanShoot || isReloading) return;
    if (const CoverBehaviour* cover = _coverBehaviour.Get(); m_CanTakeCover && cover && !cover->CanShootNow()) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    RotateTowardsTarget(dt);
    if (!_readyToShoot || isFiring) return;
    if (m_InitialFireDelay.Wait()) return;
    if (!weaponReadyToShoot) return;
    Bandit* bandit = _bandit.Get();
    if (bandit && _enemyHiveMind && !_enemyHiveMind->ShouldFireNow(*bandit)) return;
    const bool boss = bandit && bandit->IsBoss();
    // A recent hit holds back the next burst, except for a boss; a burst already running is not
    // interrupted.
    if (!boss && GetWorld().GetTime().TimeSinceStart() - _lastDamageTakenAt < DELAY_FOR_SHOOTING_AFTER_TAKING_DAMAGE) return;
    StartFiring();
}

void GunAttackBehaviour::StartFiring() {
    // An empty magazine reloads instead of firing.
    if (!HasAmmo()) {
        ReloadIfNeeded();
        return;
    }
    RangeAttackBehaviour::StartFiring();
}

// In cover the return into the cover reloads; in the open the gun reloads at once.
void GunAttackBehaviour::FireCompleted() {
    // The base raises OnFireCompleted, so its listeners have run before the reload is considered.
    RangeAttackBehaviour::FireCompleted();
    if (!HoldsCoverPlace()) ReloadIfNeeded();
}

bool GunAttackBehaviour::HoldsCoverPlace() const {
    const CoverBehaviour* cover = _coverBehaviour.Get();
    return m_CanTakeCover && cover && cover->HasCoverPlace();
}

// Reloads only a completely empty magazine, and only once at a time. Skipping the animation does
// not shorten the reload, because the timer alone ends it.
void GunAttackBehaviour::ReloadIfNeeded() {
    GunWeapon* gun = m_Weapon.Get();
    if (!gun || gun->HasInfiniteAmmo() || gun->CurrentAmmo > 0 || isReloading) return;
    const bool inCover = HoldsCoverPlace();
    if (AimIkUpdater* aim = _aimIkUpdater.Get(); aim && !inCover) aim->SetAimIkWeight(0.5f, 10.0f);
    isReloading = true;
    if (engine::Animator* animator = _animator.Get(); animator && !m_SkipReloadAnimation) animator->SetTrigger(AnimHashes::ReloadKey);
    reloadDone = engine::Tweens::DelayedCall(gun->m_ReloadTime, [this] { ReloadCompleted(); }).SetLink(Life());
    if (inCover) return;
    // In the open the aim was lowered to half weight above; it starts to rise again at 90 percent
    // of the reload, so a 2 second reload brings it back from 1.8 seconds on.
    reloadAim = engine::Tweens::DelayedCall(0.9f * gun->m_ReloadTime, [this] {
                    if (AimIkUpdater* aim = _aimIkUpdater.Get()) aim->SetAimIkWeight(1.0f, 10.0f);
                }, true).SetLink(Life());
}

// The flag is cleared even when the gun is gone, since Update fires nothing while it is set. The
// event comes last, when the magazine has been dealt with.
void GunAttackBehaviour::ReloadCompleted() {
    isReloading = false;
    if (GunWeapon* gun = m_Weapon.Get()) gun->Reload();
    RaiseReloadCompleted();
}

}  // namespace Dorvane::Characters::Behaviours::NPC
