/*
 * Sets off a prop's blast when a body on a chosen layer hits it, then takes the prop out of play.
 * Collisions are filtered by layer and end in Explode, which can also be called directly. Whether
 * the prop is spent is not stored here but asked of the ExplosionBehaviour beside it.
 */
#include "game/characters/ShootableExplosive.h"

#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"

namespace Dorvane {

void ShootableExplosive::Reflect(engine::TypeBuilder<ShootableExplosive>& t) {
    t.Field("m_LayerMask", &ShootableExplosive::m_LayerMask);
    t.Field("m_ExplosiveMesh", &ShootableExplosive::m_ExplosiveMesh);
    t.Field("m_ExplosionParticle", &ShootableExplosive::m_ExplosionParticle);
}

void ShootableExplosive::Awake() {
    _explosionBehaviour.Reset(GetComponent<ExplosionBehaviour>());
    if (!_explosionBehaviour) engine::log::Error("ShootableExplosive on \"{}\" has no ExplosionBehaviour beside it", GetObject().Path());
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true)) _colliders.emplace_back(collider);
}

void ShootableExplosive::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.object) return;
    const int layer = collision.object->Layer();
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined. Layer 15 tests bit 0x8000, the default mask.
    if (layer >= 0 && layer < 32 && (m_LayerMask & (1u << static_cast<unsigned>(layer)))) Explode();
}

bool ShootableExplosive::HasExploded() const {
    const ExplosionBehaviour* blast = _explosionBehaviour.Get();
    // A prop without a blast counts as exploded, matching Explode, which does nothing for it.
    return !blast || blast->IsAlreadyExploded();
}

void ShootableExplosive::Explode() {
    ExplosionBehaviour* blast = _explosionBehaviour.Get();
    // Once the blast reports that it went off, further hits stop here and do not raise the
    // objective's count again.
    if (!blast || blast->IsAlreadyExploded()) return;
    if (engine::ParticleSystem* particle = m_ExplosionParticle.Get()) particle->Play();
    blast->Explode();
    for (const auto& mesh : m_ExplosiveMesh)
        if (engine::SceneObject* part = mesh.Get()) part->SetActive(false);
    for (const auto& held : _colliders)
        if (engine::Collider* collider = held.Get()) collider->SetEnabled(false);
    if (auto* objectives = Objectives::ObjectiveManager::Instance(); objectives && objectives->ExplosiveObjective())
        objectives->ExplosiveObjective()->IncreaseBlastCount();
}

}  // namespace Dorvane
