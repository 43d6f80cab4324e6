#pragma once
// Blends an enemy's aim rig towards a target weight at the speed the fight asks for, and points its aim
// constraints at the player's eye.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rig;
class RigBuilder;
}  // namespace engine

namespace Dorvane::Characters::Behaviours::NPC {

class AimIkUpdater : public engine::Component {
    DORVANE_OBJECT(AimIkUpdater, engine::Component)

public:
    engine::Ref<engine::RigBuilder> m_RigBuilder;
    engine::Ref<engine::Rig> m_AimIk;

    static void Reflect(engine::TypeBuilder<AimIkUpdater>& t);

    void Start() override;
    void Update() override;

    void SetAimIkWeight(float targetWeight, float speed);
    void SetAimIkForced(float targetWeight);
    void SetAimIK(engine::Rig* rig);
    void Init();

    float TargetWeight() const { return _targetWeight; }
    float CurrentWeight() const;

private:
    float _targetWeight = 0.0f;
    float _speed = 0.0f;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
