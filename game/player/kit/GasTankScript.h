#pragma once
// A gas tank. Once hit (by a projectile or a neighbouring blast) it burns: flame and smoke play, the
// flame's hiss rises in pitch, the tank spins faster up to its limit and pushes itself along, and after
// its timer it blows like a barrel. It knocks on every collision.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class ParticleSystem;
}

namespace Tessaly::Brackwell {
class KitAudioSource;
}

namespace Tessaly::Brackwell::Legacy {

class GasTankScript final : public engine::Component {
    DORVANE_OBJECT(GasTankScript, engine::Component)

public:
    float explosionTimer = 3.0f;
    float maxRotationSpeed = 720.0f;  // degrees per second
    // How fast the spin builds up, degrees per second each second.
    float rotationAcceleration = 360.0f;
    float moveSpeed = 2.0f;
    float audioPitchIncrease = 0.5f;  // per second
    float explosionRadius = 12.5f;
    float explosionForce = 4000.0f;
    float damageRadius = 5.0f;
    int damageAmount = 200;
    float characterPush = 10.0f;
    std::string destroyedTankPrefab;
    std::string explosionPrefab;
    engine::Ref<engine::ParticleSystem> flameParticles;
    engine::Ref<engine::ParticleSystem> smokeParticles;
    engine::Ref<KitAudioSource> flameSound;
    engine::Ref<KitAudioSource> impactSound;

    // Set to start it burning.
    bool isHit = false;

    static void Reflect(engine::TypeBuilder<GasTankScript>& t);

    bool IsBurning() const { return burning; }
    bool HasExploded() const { return exploded; }
    float RotationSpeed() const { return rotationSpeed; }

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Explosive damage to the characters near it (as the barrel's). Returns how many were hit.
    int OnBlast(const engine::Vec3& position);

private:
    void StartBurning();
    engine::Routine ExplodeAfterTimer();
    void Blast();

    bool burning = false;
    bool exploded = false;
    float rotationSpeed = 0.0f;
};

}  // namespace Tessaly::Brackwell::Legacy
