#pragma once
// What an object does when a blast reaches it: characters take explosive damage and are thrown, loose
// objects are pushed, another explosive goes off in turn, an explodable car blows itself up. Objects
// without a response are not touched.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class NavMeshObstacle;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace Dorvane::Characters {
class Character;
class Health;
}  // namespace Dorvane::Characters

namespace Dorvane {
class ExplosionBehaviour;
class ShootableExplosive;
}  // namespace Dorvane

namespace Dorvane::Utilities {

class ExplosionDamageResponseBase : public engine::Component {
    DORVANE_OBJECT(ExplosionDamageResponseBase, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<ExplosionDamageResponseBase>&) {}
    // `position`: the blast's centre.
    virtual void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) = 0;
    // Whether reaching it counts as a hit for the accuracy challenge: only a living character does.
    virtual bool IsLivingCharacter() const { return false; }
};

class ExplosiveExplosionDamageResponse : public ExplosionDamageResponseBase {
    DORVANE_OBJECT(ExplosiveExplosionDamageResponse, ExplosionDamageResponseBase)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_ExplosiveMesh;

    static void Reflect(engine::TypeBuilder<ExplosiveExplosionDamageResponse>& t);
    void Awake() override;
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;

private:
    engine::Ref<ShootableExplosive> _explosionExplosive;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

class ExplosionShockWave : public engine::Component {
    DORVANE_OBJECT(ExplosionShockWave, engine::Component)

public:
    engine::Ref<ExplosionBehaviour> m_ExplosionBehaviour;
    engine::Ref<engine::ParticleSystem> m_ShockWave;

    static void Reflect(engine::TypeBuilder<ExplosionShockWave>& t);
    void UpdateShockWaveSize();
};

}  // namespace Dorvane::Utilities

namespace Dorvane {

class CharacterExplosionDamageResponse : public Utilities::ExplosionDamageResponseBase {
    DORVANE_OBJECT(CharacterExplosionDamageResponse, Utilities::ExplosionDamageResponseBase)

public:
    engine::Ref<engine::Rigidbody> m_SpineRigidbody;
    float m_ForceMultiplier = 1.0f;
    // Set before the blast's damage and kept when the character survives: a later death still ragdolls.
    bool DeadViaExplosion = false;

    static void Reflect(engine::TypeBuilder<CharacterExplosionDamageResponse>& t);
    void Awake() override;
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;
    bool IsLivingCharacter() const override;
    // Authoring: the first rigid body named "...spine..." below, the last branch winning.
    void SetUpRigidbody();

private:
    engine::Ref<Characters::Health> _health;
    engine::Ref<Characters::Character> _character;
};

class BreakableObjectExplosionResponse : public Utilities::ExplosionDamageResponseBase {
    DORVANE_OBJECT(BreakableObjectExplosionResponse, Utilities::ExplosionDamageResponseBase)

public:
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    float m_ExplosionForceFactor = 1.0f;

    static void Reflect(engine::TypeBuilder<BreakableObjectExplosionResponse>& t);
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;
};

class ExplodableCarDamageResponse : public Utilities::ExplosionDamageResponseBase {
    DORVANE_OBJECT(ExplodableCarDamageResponse, Utilities::ExplosionDamageResponseBase)

public:
    float m_ForceMultiplier = 1.0f;
    float m_DeactivationDelay = 3.0f;  // seconds of unscaled time
    std::vector<engine::Ref<engine::MeshRenderer>> m_MeshRenderers;
    std::vector<engine::Ref<engine::Rigidbody>> m_Bodies;
    std::vector<engine::Ref<engine::Collider>> m_Colliders;
    engine::Ref<engine::ParticleSystem> m_ExplosionParticle;
    engine::Ref<engine::ParticleSystem> m_FireParticle;
    bool m_KeepMesh = false;
    bool m_KeepPhysics = false;

    static void Reflect(engine::TypeBuilder<ExplodableCarDamageResponse>& t);
    void Awake() override;
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;
    // Authoring: every renderer, rigid body and collider on the object and below it.
    void GetBodies();

private:
    engine::Ref<engine::Collider> _selfCollider;
    engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
    engine::Ref<ExplosionBehaviour> _explosionBehaviour;
    bool _hasAlreadyTakenDamage = false;
    engine::Tween deactivation;
};

}  // namespace Dorvane
