#pragma once
// Recoil bookkeeping beside the character: one unit per shot, recovering at a rate that grows the
// longer the player holds off. The recoil motions read the factor.
#include "engine/core/Component.h"
#include "game/player/kit/RecoilFactorSource.h"

namespace Tessaly::Brackwell {

class RecoilHelper final : public engine::Component, public IRecoilFactorSource {
    DORVANE_OBJECT(RecoilHelper, engine::Component)

public:
    float RecoilControl = 1.0f;
    float RecoilRecoveryRate = 0.0f;
    float RecoveryRateGrowthFactor = 0.0f;
    float RecoveryRateMaxGrowth = 0.0f;

    static void Reflect(engine::TypeBuilder<RecoilHelper>& t);

    void ShotFired();
    void Reset();
    float GetCurrentRecoilFactor() const override;
    float GetRecoilFactor() const { return RecoilFactor; }
    // One frame of recovery (Update calls it with the frame time).
    void Recover(float deltaTime);

    void Update() override;

private:
    float RecoilFactor = 0.0f;
    float recoveryFactor = 0.0f;
    float recoveryRateGrowth = 0.0f;
};

}  // namespace Tessaly::Brackwell
