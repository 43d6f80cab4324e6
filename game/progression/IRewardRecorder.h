#pragma once
// Where a weapon or character granted as a reward is recorded as pending, so the main menu can show it.
// The reward screens implement it (the pending-reward slot) and register it through ProgressionLinks.
namespace engine {
class DataAsset;
}

namespace Dorvane {

class IRewardRecorder {
public:
    virtual ~IRewardRecorder() = default;
    // `reward` is a WeaponData or a PlayerData.
    virtual void SetReward(engine::DataAsset* reward) = 0;
};

}  // namespace Dorvane
