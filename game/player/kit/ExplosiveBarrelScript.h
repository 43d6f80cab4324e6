#pragma once
// An explosive barrel. Once set off (by a projectile or a neighbouring blast) it waits a short random
// time, gives way to its destroyed template, pushes the rigid bodies in range, sets off the barrels and
// tanks in range, marks the raised practice targets in range as hit, hurts the characters near it,
// leaves its explosion on the ground below and is gone.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <string>

namespace Tessaly::Brackwell::Legacy {

class ExplosiveBarrelScript final : public engine::Component {
    DORVANE_OBJECT(ExplosiveBarrelScript, engine::Component)

public:
    float m_MinTime = 0.05f;
    float m_MaxTime = 0.25f;
    // Burns this long after it is set off before the short random wait (0: a barrel).
    float m_ExplosionTimer = 0.0f;
    float m_ExplosionRadius = 12.5f;
    float m_ExplosionForce = 4000.0f;
    // Characters with a body part this close take the damage, each once.
    float m_DamageRadius = 5.0f;
    int m_DamageAmount = 200;
    // The push the body of a character it reaches takes.
    float m_CharacterPush = 10.0f;
    std::string m_DestroyedBarrelPrefab;
    std::string m_ExplosionPrefab;

    // Set to blow it up.
    bool explode = false;

    static void Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t);

    bool HasExploded() const { return exploded; }

    void Update() override;

    // The blast as the characters feel it: explosive damage, through their blast responses, to every
    // living character with a body part within m_DamageRadius. Returns how many were hit.
    int OnBlast(const engine::Vec3& position);

private:
    engine::Routine Explode();
    void Blast();

    bool started = false;
    bool exploded = false;
};

}  // namespace Tessaly::Brackwell::Legacy
