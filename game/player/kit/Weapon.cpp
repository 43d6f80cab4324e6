/*
 * Runs a weapon from setup to shot. Awake finds the collaborators and builds the projectile pool,
 * then Start pulls stats and attachments from the data asset and settles the ammunition and the
 * flashlight. Fire spends a round, spreads it into pellets, predicts each pellet's hit with a ray
 * from the camera and launches a projectile from the muzzle, or hands a killing pellet to the kill
 * camera. The cached attachment parts supply the magazine size, fire sound and aim zoom, so they
 * must be refreshed after the attachments change.
 */
#include "game/player/kit/Weapon.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/LightSource.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/FleeState.h"
#include "game/characters/Armor.h"
#include "game/characters/BurstWeaponDamageController.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/Bandit.h"
#include "game/characters/Hostage.h"
#include "game/flow/LevelController.h"
#include "game/player/kit/KillCamera.h"
#include "game/player/kit/ProjectilePool.h"

#include <algorithm>
#include <cctype>

namespace Tessaly::Brackwell {

using Dorvane::Data::AttachmentData;

// The strings are the keys the fields are registered under. Two differ from their members:
// AimDownFireDelay and AimDownReleaseDelay drop the m_ prefix. Runtime state such as the
// ammunition count and the cached parts is not registered.
void Weapon::Reflect(engine::TypeBuilder<Weapon>& t) {
    t.Field("multiplierMovementSpeed", &Weapon::multiplierMovementSpeed)
        .Field("m_DebugBreakOnShoot", &Weapon::m_DebugBreakOnShoot)
        .Field("m_BulletMask", &Weapon::m_BulletMask)
        .Field("m_UseKillCam", &Weapon::m_UseKillCam)
        .Field("m_KillCamLayerMask", &Weapon::m_KillCamLayerMask)
        .Field("CrossHairType", &Weapon::CrossHairType)
        .Field("DefaultValue", &Weapon::DefaultValue)
        .Field("MinMaxScale", &Weapon::MinMaxScale)
        .Field("m_DamageFalloff", &Weapon::m_DamageFalloff)
        .Field("damageAmount", &Weapon::damageAmount)
        .Field("automatic", &Weapon::automatic)
        .Field("boltAction", &Weapon::boltAction)
        .Field("shotCount", &Weapon::shotCount)
        .Field("burstCount", &Weapon::burstCount)
        .Field("burstDelay", &Weapon::burstDelay)
        .Field("spread", &Weapon::spread)
        .Field("projectileImpulse", &Weapon::projectileImpulse)
        .Field("roundsPerMinutes", &Weapon::roundsPerMinutes)
        .Field("maxOutAmmo", &Weapon::maxOutAmmo)
        .Field("DisableTapToFire", &Weapon::DisableTapToFire)
        .Field("ScopedAtPercentage", &Weapon::ScopedAtPercentage)
        .Field("cycledReload", &Weapon::cycledReload)
        .Field("canReloadWhenFull", &Weapon::canReloadWhenFull)
        .Field("automaticReloadOnEmpty", &Weapon::automaticReloadOnEmpty)
        .Field("automaticReloadOnEmptyDelay", &Weapon::automaticReloadOnEmptyDelay)
        .Field("reloadTime", &Weapon::reloadTime)
        .Field("socketEjection", &Weapon::socketEjection)
        .Field("canReloadAimed", &Weapon::canReloadAimed)
        .Field("fieldOfViewMultiplierBase", &Weapon::fieldOfViewMultiplierBase)
        .Field("AimDownFireDelay", &Weapon::m_AimDownFireDelay)
        .Field("AimDownReleaseDelay", &Weapon::m_AimDownReleaseDelay)
        .Field("prefabCasing", &Weapon::prefabCasing)
        .Field("prefabProjectile", &Weapon::prefabProjectile)
        .Field("prefabKillCamProjectile", &Weapon::prefabKillCamProjectile)
        .Field("controller", &Weapon::controller)
        .Field("spriteBody", &Weapon::spriteBody)
        .Field("audioClipHolster", &Weapon::audioClipHolster)
        .Field("audioClipUnholster", &Weapon::audioClipUnholster)
        .Field("audioClipReload", &Weapon::audioClipReload)
        .Field("audioClipReloadEmpty", &Weapon::audioClipReloadEmpty)
        .Field("audioClipReloadOpen", &Weapon::audioClipReloadOpen)
        .Field("audioClipReloadInsert", &Weapon::audioClipReloadInsert)
        .Field("audioClipReloadClose", &Weapon::audioClipReloadClose)
        .Field("audioClipFireEmpty", &Weapon::audioClipFireEmpty)
        .Field("audioClipBoltAction", &Weapon::audioClipBoltAction);
}

const std::string& Weapon::weaponName() const {
    // Static because the method returns a reference, which must outlive the call even when there
    // is no data.
    static const std::string kNone;
    return WeaponData() ? WeaponData()->DisplayName : kNone;
}

// Defined here rather than in the header, where ProjectilePool is only forward declared:
// destroying the unique_ptr needs the complete type.
Weapon::Weapon() = default;
Weapon::~Weapon() = default;

// Each lookup may fail without stopping the rest. With no service, character or camera,
// playerCamera stays as it was, and Fire does nothing until SetPlayerCamera supplies one.
void Weapon::Awake() {
    if (!prefabProjectile.empty()) pool = std::make_unique<Legacy::ProjectilePool>(GetWorld(), prefabProjectile);
    animator = GetComponent<engine::Animator>();
    attachmentManager = GetComponent<WeaponAttachmentManagerBehaviour>();
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* gameMode = registry->TryGet<IGameModeService>()) {
            characterBehaviour = gameMode->GetPlayerCharacter();
            if (characterBehaviour)
                if (engine::VirtualCamera* camera = characterBehaviour->GetVCameraWorld()) playerCamera = &camera->GetObject();
        }
}

void Weapon::Start() {
    ApplyUpgrades();
    if (WeaponData()) recoilData = WeaponData()->RecoilData;
    // ApplyUpgrades returns early without weapon data, so the parts are fetched again here. This
    // has to precede the ammunition fill, whose total comes from the magazine.
    GetEquippedAttachments();
    if (maxOutAmmo) ammunitionCurrent = GetAmmunitionTotal();
    ApplyFlashlightRule();
}

// Lets ApplyUpgrades and SetTemporaryAttachment work even when Awake has not cached the manager
// yet.
void Weapon::EnsureAttachmentManager() {
    if (!attachmentManager) attachmentManager = GetComponent<WeaponAttachmentManagerBehaviour>();
}

void Weapon::SetStats(const Dorvane::Data::StatData& stats) {
    damageAmount = stats.Damage;
    roundsPerMinutes = stats.RoundsPerMinute;
    spread = stats.Spread;
    fieldOfViewMultiplierBase = stats.FovMultiplier;
}

void Weapon::ApplyUpgrades() {
    Dorvane::Data::WeaponData* data = WeaponData();
    if (!data) {
        engine::log::Error("{}: Weapon.m_WeaponData: not set; the weapon keeps its authored stats", GetObject().Path());
        return;
    }
    const Dorvane::Data::UpgradableStats tier = data->GetCurrentLevelUpgrades();
    automatic = data->IsAutomatic;
    burstDelay = data->DelayBetweenBurst;
    shotCount = data->ShotCount;
    burstCount = data->BurstCount;
    SetStats(tier.Stats);
    EnsureAttachmentManager();
    // The order matters: the manager first switches parts, then the cached references are
    // refreshed, and only then does the magazine get its size. Otherwise the tier's total would go
    // to the magazine cached before the switch.
    if (attachmentManager) attachmentManager->SetAttachments(data->GetEquipedAttachmentData());
    GetEquippedAttachments();
    if (magazineBehaviour) magazineBehaviour->SetTotalAmmunition(tier.Stats.TotalAmmunition);
}

void Weapon::GetEquippedAttachments() {
    // Without a manager the previously cached parts are kept rather than cleared.
    if (!attachmentManager) return;
    scopeBehaviour = attachmentManager->GetEquippedScope();
    magazineBehaviour = attachmentManager->GetEquippedMagazine();
    muzzleBehaviour = attachmentManager->GetEquippedMuzzle();
    laserBehaviour = attachmentManager->GetEquippedLaser();
    gripBehaviour = attachmentManager->GetEquippedGrip();
}

void Weapon::SetTemporaryAttachment(AttachmentData* attachment) {
    EnsureAttachmentManager();
    if (!attachment || !attachmentManager || !WeaponData()) return;
    // Works on a copy of the equipped list, so the data asset's own list is unchanged. The
    // attachment of the same type is dropped first, which keeps two scopes, for example, from
    // being shown together. The cached parts are not refreshed here.
    std::vector<AttachmentData*> list = WeaponData()->GetEquipedAttachmentData();
    auto same = std::find_if(list.begin(), list.end(), [&](const AttachmentData* a) { return a && a->Type == attachment->Type; });
    if (same != list.end()) list.erase(same);
    list.push_back(attachment);
    attachmentManager->SetAttachments(list);
}

const std::string& Weapon::GetAudioClipFire() const {
    static const std::string kNone;
    return muzzleBehaviour ? muzzleBehaviour->GetAudioClipFire() : kNone;
}

// With no magazine the total is 0, so an empty weapon then counts as full in IsFull.
int Weapon::GetAmmunitionTotal() const { return magazineBehaviour ? magazineBehaviour->GetAmmunitionTotal() : 0; }

bool Weapon::IsFull() const { return ammunitionCurrent == GetAmmunitionTotal(); }

float Weapon::GetFieldOfViewMultiplierAim() const {
    // A multiplier of 1 leaves the field of view unchanged when no scope is fitted.
    return scopeBehaviour ? scopeBehaviour->GetFieldOfViewMultiplierAim() : 1.0f;
}

float Weapon::GetFieldOfViewMultiplierAimWeapon() const {
    return scopeBehaviour ? scopeBehaviour->GetFieldOfViewMultiplierAimWeapon() : 1.0f;
}

void Weapon::FillAmmunition(int amount) {
    if (!magazineBehaviour) return;
    const int total = magazineBehaviour->GetAmmunitionTotal();
    // Zero means fill completely; other amounts are added and held within the magazine. With 5 of
    // 30 rounds, 0 gives 30, 10 gives 15, 40 gives 30 and -8 gives 0.
    ammunitionCurrent = amount == 0 ? total : std::clamp(ammunitionCurrent + amount, 0, total);
}

// Starts the animation and the sound only; the round count changes in FillAmmunition. The sound
// still plays when there is no animator.
void Weapon::Reload() {
    if (animator) animator->SetBool(kBoolReloading, true);
    const std::string& clip = HasAmmunition() ? audioClipReload : audioClipReloadEmpty;
    // Cleaned up once played: every reload would otherwise leave its audio object behind.
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* audio = registry->TryGet<IAudioManagerService>()) audio->PlayOneShot(clip, AudioSettings(1.0f, 0.0f, true));
    if (!animator) return;
    // A cycled reload starts with its opening state whatever is left in the magazine, while the
    // clip above still depends on the remaining rounds.
    const char* state = cycledReload ? kStateReloadOpen : HasAmmunition() ? kStateReload : kStateReloadEmpty;
    animator->Play(state, 0, 0.0f);
}

void Weapon::SetSlideBack(int back) {
    if (animator) animator->SetBool(kBoolSlideBack, back != 0);
}

namespace {

// Draws points in the enclosing cube until one lands inside the sphere. This keeps the
// distribution even, and a little over half of the draws succeed, so the loop ends after about two
// tries on average.
engine::Vec3 RandomInsideUnitSphere() {
    for (;;) {
        const engine::Vec3 p(engine::random::Range(-1.0f, 1.0f), engine::random::Range(-1.0f, 1.0f), engine::random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

engine::Vec3 NormalizedOrZero(const engine::Vec3& v) {
    const float length = glm::length(v);
    // A near-zero vector yields zero instead of a division that would produce infinities or NaN.
    return length <= 0.00001f ? engine::Vec3(0.0f) : v / length;
}

}  // namespace

std::vector<engine::Vec2> Weapon::PelletOffsets(int count, float spreadSize) {
    std::vector<engine::Vec2> offsets;
    engine::Vec2 previous(0.0f);
    for (int i = 0; i < count; ++i) {
        engine::Vec2 offset;
        if (i % 2 == 0) {
            const engine::Vec3 p = RandomInsideUnitSphere();
            // Dropping z flattens the sphere onto a disc, which makes offsets near the centre more
            // likely than ones at the rim.
            offset = engine::Vec2(p.x, p.y) * spreadSize;
        } else {
            const float length = glm::length(previous);
            // Only the direction of the previous offset is reversed; its length is replaced by a
            // new random one. After (0.3, 0.4) the direction is (-0.6, -0.8), and a random value
            // of 0.5 with spread 0.2 gives (-0.06, -0.08).
            const engine::Vec2 reversed = length <= 0.00001f ? engine::Vec2(0.0f) : -previous / length;
            offset = reversed * engine::random::Value() * spreadSize;
        }
        offsets.push_back(offset);
        previous = offset;
    }
    return offsets;
}

// Kill-camera projectiles bypass the pool. An empty prefab name gives null, which Fire answers by
// asking for an ordinary projectile.
engine::SceneObject* Weapon::GetProjectileObject(bool usingKillCam) {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    if (usingKillCam) return prefabKillCamProjectile.empty() ? nullptr : assets.Instantiate(prefabKillCamProjectile);
    if (pool) return pool->Take();
    return prefabProjectile.empty() ? nullptr : assets.Instantiate(prefabProjectile);
}

// Gathers the facts IsKillShot decides on, without changing anything. Facts about the target are
// filled in only when the ray found a receiver.
KillShotCase Weapon::KillShotStanding(Dorvane::Characters::DamageReceiver* receiver) const {
    KillShotCase c;
    c.useKillCam = m_UseKillCam;
    IKillCamera* killCamera = KillCamera::Current;
    // A missing kill camera is reported as already started, not as ready to start.
    c.killCamStartedOnce = !killCamera || killCamera->HasStartedOnce();
    c.killCamActive = killCamera && killCamera->IsActive();
    c.hasReceiver = receiver != nullptr;
    const Dorvane::LevelController* level = Dorvane::LevelController::Instance();
    // With 5 enemies of which 4 are dead this gives 1; without a level controller it gives 0.
    c.enemiesAlive = level ? level->TotalEnemy - level->TotalDeadEnemy : 0;
    if (receiver) {
        c.receiverOfHostage = receiver->GetComponentInParent<Dorvane::Characters::Hostage>(true) != nullptr;
        c.receiverIsArmor = receiver->GetComponent<Dorvane::Characters::Armor>() != nullptr;
        c.willDie = receiver->WillDieIfHit(damageAmount);
        const auto* character = receiver->GetComponentInParent<Dorvane::Characters::Character>(true);
        c.characterDead = character && character->IsDead;
        c.fleeingOrLeaving = Dorvane::Characters::IsFleeingOrLeaving(*receiver);
    }
    return c;
}

void Weapon::Fire(float spreadMultiplier) {
    // Checked before anything is spent: without a muzzle or camera the call costs no ammunition
    // and plays no animation.
    if (!muzzleBehaviour || !playerCamera) return;
    if (animator) animator->Play(kStateFire, 0, 0.0f);
    // One round is spent per call however many pellets it throws. Without a magazine the upper
    // bound is 0, so the count falls to 0 and the slide locks back.
    ammunitionCurrent = std::clamp(ammunitionCurrent - 1, 0, GetAmmunitionTotal());
    if (ammunitionCurrent == 0) SetSlideBack(1);
    muzzleBehaviour->Effect();
    if (shotCount <= 0) return;

    const engine::Transform& camera = playerCamera->GetTransform();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    for (const engine::Vec2& offset : PelletOffsets(shotCount, spread * spreadMultiplier)) {
        // The offset is turned into the camera's axes and added to its Euler angles, so spread
        // acts as an angle and the pattern widens with distance.
        const engine::Vec3 turn = camera.TransformDirection(engine::Vec3(offset, 0.0f));
        const engine::Vec3 direction = NormalizedOrZero(engine::math::Euler(camera.EulerAngles() + turn) * engine::math::Forward);
        m_UseKillCam = true;
        const engine::Vec3 muzzle = m_BulletSpawnPosition ? m_BulletSpawnPosition->GetTransform().Position() : camera.Position();

        // Fallback for a ray that strikes nothing: a point 50 units ahead, facing back along the
        // shot. The ray itself searches up to 100 units.
        engine::Vec3 hitPoint = camera.Position() + direction * 50.0f;
        engine::Vec3 hitNormal = -direction;
        Dorvane::Characters::DamageReceiver* receiver = nullptr;
        if (physics) {
            // The bullet flies through trigger volumes (a room's entry): so does the ray that foretells its hit.
            if (auto hit = physics->RaycastSingle(camera.Position(), direction, 100.0f, m_BulletMask, engine::QueryTriggers::Ignore)) {
                hitPoint = hit->point;
                hitNormal = hit->normal;
                // A collider attached to a rigidbody is resolved to the body's object, and the
                // receiver is looked up there.
                engine::SceneObject* struck = hit->rigidbody ? &hit->rigidbody->GetObject() : hit->object;
                if (struck) receiver = struck->GetComponent<Dorvane::Characters::DamageReceiver>();
            }
        }
        bool killShot = IsKillShot(KillShotStanding(receiver));

        engine::SceneObject* object = GetProjectileObject(killShot);
        if (!object && killShot) {
            // Without a kill-camera projectile the pellet flies as an ordinary one.
            killShot = false;
            object = GetProjectileObject(false);
        }
        if (!object) continue;
        // The ray starts at the camera but the projectile starts at the muzzle, with the same
        // direction, so the two paths run side by side.
        object->GetTransform().SetPositionAndRotation(muzzle, engine::math::LookRotation(direction));
        auto* projectile = object->GetComponent<Legacy::Projectile>();
        if (projectile) {
            projectile->SetSpawnPos(muzzle);
            projectile->SetDamageAmount(damageAmount);
            projectile->SetFalloffData(m_DamageFalloff);
            // Only real bursts are tracked: a burstCount of 1 registers no projectiles.
            if (burstCount >= 2)
                if (auto* burst = Dorvane::Characters::BurstWeaponDamageController::Instance()) burst->AddProjectileForBurstDamage(*projectile);
        }
        const bool willDie = receiver && receiver->WillDieIfHit(damageAmount);
        // Raised before the projectile has travelled, so willDie is a forecast from the full
        // damage, without falloff. A pellet that got no projectile object was skipped above and
        // raises nothing.
        OnFiredAtDamageReceiver.Raise(receiver, willDie);

        if (killShot && projectile) {
            // The kill camera carries it; the hit deals the full damage whatever the distance.
            projectile->SetFalloffData(engine::AnimationCurve::Constant(0.0f, 0.0f, 1.0f));
            object->GetTransform().SetPosition(object->GetTransform().Position() + object->GetTransform().Forward() * 0.5f);
            engine::Ref<Legacy::Projectile> carried(projectile);
            engine::Ref<Dorvane::Characters::DamageReceiver> target(receiver);
            // IsKillShot must accept only shots that have both a receiver and a current kill
            // camera, since both are dereferenced here. The callback runs later, so it holds Refs
            // and checks them again on arrival instead of trusting raw pointers.
            KillCamera::Current->StartFollowing(*projectile, hitPoint, &receiver->GetTransform(), [carried, target, hitPoint, hitNormal] {
                if (Legacy::Projectile* arrived = carried.Get()) {
                    arrived->Toggle(false);
                    if (target) target->ApplyCollisionWithProjectile(*arrived, 1.35f);
                    Legacy::Projectile::ShowImpactEffect("Blood", hitPoint, hitNormal);
                }
            });
            // Ends the whole shot: if the third of eight pellets is the kill shot, the other five
            // are never launched and raise no event.
            return;
        }
        if (projectile && projectile->m_Rigidbody) {
            projectile->m_Rigidbody->SetUseGravity(false);
            // The value is set directly as speed, so the rigidbody's mass does not affect it, and
            // with gravity off the launch direction is not bent downwards.
            projectile->m_Rigidbody->SetVelocity(object->GetTransform().Forward() * projectileImpulse);
        }
    }
}

void Weapon::FireCompleted() {
    if (auto* burst = Dorvane::Characters::BurstWeaponDamageController::Instance()) burst->IncreaseBurstCompletedCount();
}

void Weapon::EjectCasing() {
    if (prefabCasing.empty() || !socketEjection) return;
    const engine::Transform& socket = socketEjection->GetTransform();
    engine::Assets(GetWorld()).Instantiate(prefabCasing, socket.Position(), socket.Rotation());
}

bool Weapon::IsDarkSceneName(const std::string& sceneName) {
    std::string lower = sceneName;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes. The search is by substring, so "Level_Night_02" and
    // "Midnight" both match.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("night") != std::string::npos || lower.find("dark") != std::string::npos ||
           lower.find("indoor") != std::string::npos;
}

// One dark scene among those loaded is enough to keep the light. The persistent scene is skipped
// so that its name has no say. The rule only switches a light off and never turns one back on.
void Weapon::ApplyFlashlightRule() {
    for (const engine::Scene* scene : GetWorld().Scenes()) {
        if (scene == &GetWorld().PersistentScene()) continue;
        if (IsDarkSceneName(scene->Name())) return;
    }
    if (!laserBehaviour) return;
    if (LightSource* light = laserBehaviour->GetComponentInChildren<LightSource>()) light->GetObject().SetActive(false);
}

}  // namespace Tessaly::Brackwell
