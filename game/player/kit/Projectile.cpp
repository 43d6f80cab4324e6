/*
 * Runs a bullet from activation to removal. OnEnable starts the removal timer and switches the
 * parts on; a collision raises OnImpact, shows an effect, flags the object struck and usually
 * hides the bullet through Toggle. Hiding is not removal: the object stays active until a
 * RemoveAfter routine calls SmartDestroy, which hands it to its pool or destroys it. OnDisable
 * then wipes the shot's data so that a reused bullet starts blank.
 */
#include "game/player/kit/Projectile.h"

#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/ImpactParticles.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/ExplosiveBarrelScript.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/GasTankScript.h"
#include "game/player/kit/LightSource.h"
#include "game/player/kit/TargetScript.h"

#include <cmath>

namespace Tessaly::Brackwell::Legacy {

std::function<bool()> Projectile::KillCameraActive;
std::function<bool(const std::string&, const engine::Vec3&, const engine::Vec3&)> Projectile::ShowImpact;

namespace {
// Both hooks are static and outlive any one world, so the registered reset empties them to stop
// old callbacks from being called later.
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.Legacy.Projectile", [] {
                                                 Projectile::KillCameraActive = nullptr;
                                                 Projectile::ShowImpact = nullptr;
                                             }};
}  // namespace

void Projectile::Reflect(engine::TypeBuilder<Projectile>& t) {
    t.Field("m_DestroyAfter", &Projectile::m_DestroyAfter)
        .Field("m_DestroyOnImpact", &Projectile::m_DestroyOnImpact)
        .Field("m_MinDestroyTime", &Projectile::m_MinDestroyTime)
        .Field("m_MaxDestroyTime", &Projectile::m_MaxDestroyTime)
        .Field("m_Rigidbody", &Projectile::m_Rigidbody)
        .Field("m_TrailRenderer", &Projectile::m_TrailRenderer)
        .Field("m_MeshRenderer", &Projectile::m_MeshRenderer)
        .Field("m_PointLight", &Projectile::m_PointLight)
        .Field("m_Particle", &Projectile::m_Particle)
        .Field("m_SpeedLineParticle", &Projectile::m_SpeedLineParticle)
        .Field("m_Collider", &Projectile::m_Collider);
}

// An installed hook replaces the scene's particles entirely, and its result decides whether
// OnCollisionEnter counts the effect as shown.
bool Projectile::ShowImpactEffect(const std::string& tag, const engine::Vec3& position, const engine::Vec3& normal) {
    if (ShowImpact) return ShowImpact(tag, position, normal);
    return Dorvane::Characters::ImpactParticles::ShowImpactParticle(tag, position, normal, true);
}

int Projectile::GetDamageAmountWithFallOff(const engine::Vec3& hitPos) const {
    if (!fallOffCurve) return damageAmount;
    // The curve gives a factor for the distance travelled, not a damage value. With 35 damage and
    // a factor of 0.5 the product is 17.5, which rounds up to 18, so any positive product deals at
    // least 1.
    const float factor = fallOffCurve->Evaluate(glm::distance(spawnPos, hitPos));
    return static_cast<int>(std::ceil(factor * static_cast<float>(damageAmount)));
}

engine::Vec3 Projectile::CurrentPosition() const { return GetTransform().Position(); }

void Projectile::Awake() {
    hasSpeedLineParticle = static_cast<bool>(m_SpeedLineParticle);
    // The trail is enabled only for bullets that have a speed line particle.
    if (m_TrailRenderer) m_TrailRenderer->SetEnabled(hasSpeedLineParticle);
}

void Projectile::Start() {
    // The shooter's own body never stops its bullets.
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    ServiceLocator* registry = ServiceLocator::Current();
    auto* gameMode = registry ? registry->TryGet<IGameModeService>() : nullptr;
    CharacterBehaviour* character = gameMode ? gameMode->GetPlayerCharacter() : nullptr;
    // Without physics, a player character or a collider there is no pair to exclude, and the
    // bullet keeps its normal collisions.
    if (!physics || !character || !m_Collider) return;
    for (engine::Collider* own : character->GetObject().GetComponentsInChildren<engine::Collider>(true))
        physics->IgnoreCollision(*own, *m_Collider, true);
}

void Projectile::OnEnable() {
    // Timers left from an earlier flight must go first, or one of them could remove the reused
    // bullet too soon.
    StopAllRoutines();
    StartRoutine(RemoveAfter(m_DestroyAfter));
    if (m_SpeedLineParticle && KillCameraActive && KillCameraActive()) m_SpeedLineParticle->GetObject().SetActive(true);
    Toggle(true);
}

// Damage, spawn point and curve last only until deactivation, so whoever launches a pooled bullet
// has to set them again for each shot.
void Projectile::OnDisable() {
    Toggle(false);
    fallOffCurve.reset();
    damageAmount = 0;
    spawnPos = engine::Vec3(0.0f);
}

void Projectile::Toggle(bool isOn) {
    shown = isOn;
    // A hidden bullet is made kinematic so that physics no longer moves it while it waits for
    // removal.
    if (m_Rigidbody) m_Rigidbody->SetIsKinematic(!isOn);
    if (m_Collider) m_Collider->SetEnabled(isOn);
    if (m_MeshRenderer) m_MeshRenderer->SetEnabled(isOn);
    if (m_PointLight) m_PointLight->SetEnabled(isOn);
    if (m_Particle) {
        if (isOn) m_Particle->Play();
        else m_Particle->Stop();
        // The particle may live on the bullet's own object. Deactivating that one would switch off
        // the whole bullet and run OnDisable, clearing its damage, so only a separate object is
        // toggled.
        if (&m_Particle->GetObject() != &GetObject()) m_Particle->GetObject().SetActive(isOn);
    }
    if (m_SpeedLineParticle && &m_SpeedLineParticle->GetObject() != &GetObject()) m_SpeedLineParticle->GetObject().SetActive(isOn);
}

void Projectile::SmartDestroy() {
    // A pool that goes away first clears this pointer through SetPool, and bullets still in flight
    // are then destroyed instead.
    if (poolParent) poolParent->ReturnProjectile(GetObject());
    else GetWorld().Destroy(GetObject());
}

engine::Routine Projectile::RemoveAfter(float seconds) {
    co_await engine::Seconds(seconds);
    SmartDestroy();
}

void Projectile::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object;
    // Bullets ignore each other, so a collision between two raises no event and shows no effect.
    if (!other || other->GetComponent<Projectile>()) return;
    OnImpact.Raise();
    // Toggle leaves the timer from OnEnable running, and that timer removes the hidden bullet.
    // Otherwise a second, random timer starts beside it and whichever ends first removes the
    // bullet.
    if (m_DestroyOnImpact) Toggle(false);
    else StartRoutine(RemoveAfter(engine::random::Range(m_MinDestroyTime, m_MaxDestroyTime)));

    // A collision reported without contacts falls back to straight up, so the effect still has a
    // direction to face.
    const engine::Vec3 normal = collision.ContactCount() > 0 ? collision.GetContact(0).normal : engine::Vec3(0.0f, 1.0f, 0.0f);
    if (ShowImpactEffect(other->Tag(), GetTransform().Position(), normal)) Toggle(false);

    if (other->CompareTag("Target")) {
        if (auto* target = other->GetComponentInParent<TargetScript>(true)) target->SetIsHit(true);
        Toggle(false);
    } else if (other->CompareTag("ExplosiveBarrel")) {
        if (auto* barrel = other->GetComponentInParent<ExplosiveBarrelScript>(true)) barrel->explode = true;
        Toggle(false);
    } else if (other->CompareTag("GasTank")) {
        // An object tagged as a gas tank may carry the barrel script instead, in which case it is
        // set to explode like a barrel.
        if (auto* tank = other->GetComponentInParent<GasTankScript>(true)) tank->isHit = true;
        else if (auto* fused = other->GetComponentInParent<ExplosiveBarrelScript>(true)) fused->explode = true;
        Toggle(false);
    }
}

}  // namespace Tessaly::Brackwell::Legacy
