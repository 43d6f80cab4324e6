#pragma once
// The armed enemy beside its body: counts itself into the mission's enemy total, scales the hit points
// of its body and armour by the level's enemy-health multiplier and plays an idle pose until alerted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace Dorvane::Characters {

class AICharacter;
class IAlertSource;
namespace Behaviours::NPC {
class AimIkUpdater;
}

class Bandit : public engine::Component {
    DORVANE_OBJECT(Bandit, engine::Component)

public:
    enum class EnemyIdleId : std::int32_t {
        None = 0,
        StandingIdle = 100,
        NeckStretching = 101,
        ShoulderRubbing = 102,
        ArgueOne = 103,
        AimAtHostage = 201,
    };

    bool m_PlayIdleAnimation = false;
    EnemyIdleId m_IdleAnimationId = EnemyIdleId::None;
    float m_IdleAnimationDelay = 0.0f;  // seconds of unscaled time
    bool m_IsBoss = false;

    static void Reflect(engine::TypeBuilder<Bandit>& t);

    void Awake() override;
    void Start() override;

    // The body beside it, looked up on first use.
    Dorvane::Characters::AICharacter* AICharacter();
    bool IsBoss() const { return m_IsBoss; }

    void PlayIdleAnimation();
    void StopIdleAnimation();

    // Scales a hit-point count by the level's multiplier: single precision, halves to the even number.
    static int ScaledHealth(int maxHealth, float multiplier);

private:
    bool IsAlerted() const;

    engine::Ref<Dorvane::Characters::AICharacter> _aiCharacter;
    IAlertSource* _alertController = nullptr;
    engine::Tween idleStart;
    engine::Ref<Behaviours::NPC::AimIkUpdater> _aimIkUpdater;
};

}  // namespace Dorvane::Characters
