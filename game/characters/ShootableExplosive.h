#pragma once
// An explosive prop (barrel, gas tank): a bullet, or another chosen body, that hits it sets off the blast
// beside it once; its visible parts go away and its colliders switch off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Dorvane {

class ExplosionBehaviour;

class ShootableExplosive : public engine::Component {
    DORVANE_OBJECT(ShootableExplosive, engine::Component)

public:
    std::uint32_t m_LayerMask = 1u << 15;  // the player's bullets
    std::vector<engine::Ref<engine::SceneObject>> m_ExplosiveMesh;
    engine::Ref<engine::ParticleSystem> m_ExplosionParticle;

    static void Reflect(engine::TypeBuilder<ShootableExplosive>& t);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Explode();
    bool HasExploded() const;
    ExplosionBehaviour* Blast() const { return _explosionBehaviour.Get(); }

private:
    engine::Ref<ExplosionBehaviour> _explosionBehaviour;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace Dorvane
