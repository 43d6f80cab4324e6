#pragma once
// Props that a blast (or, for a breakable prop, a contact on the right layer) breaks: the intact object
// gives way to its pieces, which fly apart as physics bodies. A breakable prop breaks once; the train
// repeats its break on every blast that reaches it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/characters/ExplosionResponses.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Dorvane::Utilities {

class TrainExplosion : public ExplosionDamageResponseBase {
    DORVANE_OBJECT(TrainExplosion, ExplosionDamageResponseBase)

public:
    static constexpr float kTrainBlastForce = 50.0f;

    engine::Ref<engine::SceneObject> m_ActualTrain;
    engine::Ref<engine::SceneObject> m_BrokenTrain;
    std::vector<engine::Ref<engine::Rigidbody>> m_Rigidbodies;
    float m_ExplosionForce = 0.0f;  // kept for the scenes; the train's own blast force is fixed
    float m_ExplosionRadius = 10.0f;

    static void Reflect(engine::TypeBuilder<TrainExplosion>& t);

    void Start() override;
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;
    int BreakCount() const { return breaks; }

private:
    int breaks = 0;
};

class ObjectBrokenEffect : public ExplosionDamageResponseBase {
    DORVANE_OBJECT(ObjectBrokenEffect, ExplosionDamageResponseBase)

public:
    engine::Ref<engine::SceneObject> m_ActualObject;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::SceneObject> m_BrokenObject;
    std::vector<engine::Ref<engine::Rigidbody>> m_BrokenObjectRbList;
    std::vector<engine::Ref<engine::Collider>> m_ColliderObjectList;
    bool m_TurnOffColliderAfterBroken = false;
    float m_TurnOffColliderDelay = 1.5f;  // seconds of real time
    bool m_TurnOffPhysicAfterBroken = false;
    float m_TurnOffPhysicsDelay = 1.5f;  // seconds of real time
    float m_ForceAmount = 5.0f;
    float m_ForceRadius = 3.0f;
    std::uint32_t m_IntractableLayer = 0;
    std::string m_BreakSfx;

    static void Reflect(engine::TypeBuilder<ObjectBrokenEffect>& t);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void TakeDamage(int damageAmount, float explosionForce, const engine::Vec3& position) override;

    void Break(const engine::Vec3& position);
    void TurnOffCollider();
    void TurnOffPhysics();
    // Authoring: every rigid body and collider below the pieces' root.
    void GetPhysicsBodies();
    bool IsBroken() const { return isBroken; }
    int BreakCount() const { return breaks; }

private:
    bool isBroken = false;
    int breaks = 0;
};

}  // namespace Dorvane::Utilities
