#pragma once
// An explosive barrel (and, with a fuse, a gas tank). Once set off (by a projectile or a neighbouring
// blast) it waits a short random time, gives way to its destroyed template, pushes the rigid bodies in
// range, sets off the barrels and tanks in range, marks the raised practice targets in range as hit,
// leaves its explosion on the ground below and is gone.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace Tessaly::Brackwell::Legacy {

class ExplosiveBarrelScript final : public engine::Component {
    DORVANE_OBJECT(ExplosiveBarrelScript, engine::Component)

public:
    float m_MinTime = 0.05f;
    float m_MaxTime = 0.25f;
    // A gas tank burns this long after it is hit before it blows (0: a barrel).
    float m_ExplosionTimer = 0.0f;
    float m_ExplosionRadius = 12.5f;
    float m_ExplosionForce = 4000.0f;
    std::string m_DestroyedBarrelPrefab;
    std::string m_ExplosionPrefab;

    // Set to blow it up.
    bool explode = false;

    // The blast as the characters see it (explosive damage to the bodies in range); filled by the
    // characters subsystem.
    static std::function<void(engine::World& world, const engine::Vec3& position, float radius)> OnBlast;

    static void Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t);

    bool HasExploded() const { return exploded; }

    void Update() override;

private:
    engine::Routine Explode();
    void Blast();

    bool started = false;
    bool exploded = false;
};

}  // namespace Tessaly::Brackwell::Legacy
