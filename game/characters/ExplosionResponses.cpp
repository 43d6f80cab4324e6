/*
 * Decides what a blast does to the things it reaches: explosives, characters, breakable objects
 * and cars. The blast calls TakeDamage with its damage, force and centre, and each response uses
 * what it needs; only the character one uses the damage amount. Awake caches the components that
 * TakeDamage works on, mostly as weak references checked at use. Explosives and cars can pass the
 * blast on by calling Explode on their own component. The shock wave is separate and only sizes a
 * particle effect to the blast radius.
 */
#include "game/characters/ExplosionResponses.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/Health.h"
#include "game/characters/ShootableExplosive.h"

#include <functional>

namespace Dorvane::Utilities {

void ExplosiveExplosionDamageResponse::Reflect(engine::TypeBuilder<ExplosiveExplosionDamageResponse>& t) {
    t.Field("m_ExplosiveMesh", &ExplosiveExplosionDamageResponse::m_ExplosiveMesh);
}

void ExplosiveExplosionDamageResponse::Awake() {
    _explosionExplosive.Reset(GetComponent<ShootableExplosive>());
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true)) _colliders.emplace_back(collider);
}

// Amount, force and position are ignored: being reached at all sets the explosive off, then hides
// its mesh parts and disables the colliders found in Awake.
void ExplosiveExplosionDamageResponse::TakeDamage(int, float, const engine::Vec3&) {
    if (ShootableExplosive* explosive = _explosionExplosive.Get()) explosive->Explode();
    for (const auto& mesh : m_ExplosiveMesh)
        if (engine::SceneObject* part = mesh.Get()) part->SetActive(false);
    for (const auto& held : _colliders)
        if (engine::Collider* collider = held.Get()) collider->SetEnabled(false);
}

void ExplosionShockWave::Reflect(engine::TypeBuilder<ExplosionShockWave>& t) {
    t.Field("m_ExplosionBehaviour", &ExplosionShockWave::m_ExplosionBehaviour);
    t.Field("m_ShockWave", &ExplosionShockWave::m_ShockWave);
}

void ExplosionShockWave::UpdateShockWaveSize() {
    // Scales linearly with the radius: a radius of 3 gives a start size of 6.5, a radius of 4
    // about 8.67.
    if (m_ExplosionBehaviour && m_ShockWave) m_ShockWave->SetStartSize(m_ExplosionBehaviour->Radius() * 6.5f / 3.0f);
}

}  // namespace Dorvane::Utilities

namespace Dorvane {

void CharacterExplosionDamageResponse::Reflect(engine::TypeBuilder<CharacterExplosionDamageResponse>& t) {
    t.Field("m_SpineRigidbody", &CharacterExplosionDamageResponse::m_SpineRigidbody);
    t.Field("m_ForceMultiplier", &CharacterExplosionDamageResponse::m_ForceMultiplier);
}

void CharacterExplosionDamageResponse::Awake() {
    // Searched upwards, so this response can sit on a child of the object that holds the character
    // and its health.
    _character.Reset(GetComponentInParent<Characters::Character>());
    _health.Reset(GetComponentInParent<Characters::Health>());
}

bool CharacterExplosionDamageResponse::IsLivingCharacter() const {
    const Characters::Character* character = _character.Get();
    return character && !character->IsDead;
}

void CharacterExplosionDamageResponse::TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) {
    const Characters::Character* character = _character.Get();
    // A body already dead gets neither damage nor push. If no character was found, the method
    // carries on with whatever health and spine exist.
    if (character && character->IsDead) return;
    // Set before the damage is dealt, so code that runs during the death can already see that a
    // blast caused it.
    DeadViaExplosion = true;
    if (Characters::Health* health = _health.Get()) health->DealDamage(damageAmount, Characters::DamageType::Explosive, false);
    engine::Rigidbody* spine = m_SpineRigidbody.Get();
    if (!spine) return;
    engine::Vec3 away = GetTransform().Position() - position;
    const float length = glm::length(away);
    // A blast centred on this object has no direction to push in. The zero vector avoids dividing
    // by zero and leaves just the upward part added below.
    away = length < 0.00001f ? engine::Vec3(0.0f) : away / length;
    // Multiplying by mass cancels the impulse's division by mass, so light and heavy spines gain
    // the same speed. With force 10, multiplier 1 and a blast level with the body along x, the
    // change in velocity is 10 outwards and 15 up.
    spine->AddForce((away + engine::Vec3(0.0f, 1.5f, 0.0f)) * explosionForce * spine->Mass() * m_ForceMultiplier,
                    engine::ForceMode::Impulse);
}

void CharacterExplosionDamageResponse::SetUpRigidbody() {
    engine::Rigidbody* last = nullptr;
    // Held in a std::function because the lambda must call itself by name.
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
        for (engine::SceneObject* child : object.Children()) {
            engine::Rigidbody* body = child->GetComponent<engine::Rigidbody>();
            if (body && child->Name().find("spine") != std::string::npos) {
                // A match ends the search among its own children and later siblings, but the
                // callers' loops go on, so a match in a later branch replaces this one. The name
                // test is case-sensitive and the root object itself isn't tested.
                last = body;
                return;
            }
            walk(*child);
        }
    };
    walk(GetObject());
    // With no match, the spine assigned earlier is kept.
    if (last) m_SpineRigidbody.Reset(last);
}

void BreakableObjectExplosionResponse::Reflect(engine::TypeBuilder<BreakableObjectExplosionResponse>& t) {
    t.Field("m_Rigidbody", &BreakableObjectExplosionResponse::m_Rigidbody);
    t.Field("m_ExplosionForceFactor", &BreakableObjectExplosionResponse::m_ExplosionForceFactor);
}

// The damage amount is ignored; the object is just pushed, with the blast's force scaled by its
// own factor.
void BreakableObjectExplosionResponse::TakeDamage(int, float explosionForce, const engine::Vec3& position) {
    if (engine::Rigidbody* body = m_Rigidbody.Get())
        body->AddExplosionForce(m_ExplosionForceFactor * explosionForce, position, 10.0f, 10.0f, engine::ForceMode::Force);
}

void ExplodableCarDamageResponse::Reflect(engine::TypeBuilder<ExplodableCarDamageResponse>& t) {
    t.Field("m_ForceMultiplier", &ExplodableCarDamageResponse::m_ForceMultiplier);
    t.Field("m_DeactivationDelay", &ExplodableCarDamageResponse::m_DeactivationDelay);
    t.Field("m_MeshRenderers", &ExplodableCarDamageResponse::m_MeshRenderers);
    t.Field("m_Bodies", &ExplodableCarDamageResponse::m_Bodies);
    t.Field("m_Colliders", &ExplodableCarDamageResponse::m_Colliders);
    t.Field("m_ExplosionParticle", &ExplodableCarDamageResponse::m_ExplosionParticle);
    t.Field("m_FireParticle", &ExplodableCarDamageResponse::m_FireParticle);
    t.Field("m_KeepMesh", &ExplodableCarDamageResponse::m_KeepMesh);
    t.Field("m_KeepPhysics", &ExplodableCarDamageResponse::m_KeepPhysics);
}

void ExplodableCarDamageResponse::Awake() {
    _selfCollider.Reset(GetComponent<engine::Collider>());
    _explosionBehaviour.Reset(GetComponent<ExplosionBehaviour>());
    _navMeshObstacle.Reset(GetComponent<engine::NavMeshObstacle>());
}

void ExplodableCarDamageResponse::TakeDamage(int, float explosionForce, const engine::Vec3& position) {
    if (_hasAlreadyTakenDamage) return;
    // Set before the car's own blast goes off, since that blast can find this response again and
    // call back into this method. Later blasts find the car already wrecked and do nothing.
    _hasAlreadyTakenDamage = true;
    if (m_ExplosionParticle) m_ExplosionParticle->Play();
    if (engine::Collider* self = _selfCollider.Get()) self->SetEnabled(false);
    if (m_FireParticle) m_FireParticle->Play();
    if (engine::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) obstacle->SetEnabled(false);
    if (ExplosionBehaviour* own = _explosionBehaviour.Get()) own->Explode();
    for (const auto& held : m_Bodies) {
        if (engine::Rigidbody* body = held.Get()) {
            // Kinematic bodies ignore forces, so each one must be released before the push or the
            // parts would stay in place.
            body->SetIsKinematic(false);
            body->AddExplosionForce(m_ForceMultiplier * explosionForce, position, 5.0f, 0.5f, engine::ForceMode::Impulse);
        }
    }
    if (!m_KeepMesh)
        for (const auto& renderer : m_MeshRenderers)
            if (engine::MeshRenderer* r = renderer.Get()) r->SetEnabled(false);
    // Leaving here skips the whole delayed clean-up: the bodies stay dynamic, the colliders stay
    // on and the particles aren't stopped.
    if (m_KeepPhysics) return;
    // The delayed call works on copies of the weak references, so it doesn't reach into this
    // component, and parts destroyed during the delay are skipped.
    auto bodies = m_Bodies;
    auto colliders = m_Colliders;
    engine::Ref<engine::ParticleSystem> explosion = m_ExplosionParticle, fire = m_FireParticle;
    deactivation = engine::Tweens::DelayedCall(m_DeactivationDelay, [bodies, colliders, explosion, fire] {
                       // Freezes the scattered parts where they are before their colliders go off;
                       // still dynamic, they would fall through the ground.
                       for (const auto& held : bodies)
                           if (engine::Rigidbody* body = held.Get()) body->SetIsKinematic(true);
                       for (const auto& held : colliders)
                           if (engine::Collider* collider = held.Get()) collider->SetEnabled(false);
                       if (explosion) explosion->Stop();
                       if (fire) fire->Stop();
                   }, true).SetLink(Life());
}

void ExplodableCarDamageResponse::GetBodies() {
    // Cleared first so that calling this again rebuilds the lists instead of adding each part
    // twice. TakeDamage acts on just what these lists hold, so parts added to the car later need
    // another call.
    m_MeshRenderers.clear();
    m_Bodies.clear();
    m_Colliders.clear();
    for (auto* r : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true)) m_MeshRenderers.emplace_back(r);
    for (auto* b : GetObject().GetComponentsInChildren<engine::Rigidbody>(true)) m_Bodies.emplace_back(b);
    for (auto* c : GetObject().GetComponentsInChildren<engine::Collider>(true)) m_Colliders.emplace_back(c);
}

}  // namespace Dorvane
