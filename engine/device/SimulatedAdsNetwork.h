#pragma once
// The desktop's ads network: no advertiser behind it, only latency, fill and the viewer's answer drawn from
// AdsSimulationSettings through the engine's random generator (so a seeded run replays the same ads).
#include "engine/device/AdsNetworkBase.h"
#include "engine/device/AdsSettings.h"

namespace engine::device {

class SimulatedAdsNetwork final : public AdsNetworkBase {
public:
    explicit SimulatedAdsNetwork(AdsSimulationSettings settings = {});

    const AdsSimulationSettings& Settings() const { return settings; }
    // Applies to requests made from now on.
    void SetSettings(const AdsSimulationSettings& value) { settings = value; }

private:
    double PlanInitialize() override;
    LoadPlan PlanLoad(AdFormat format, const std::string& placementId) override;
    ShowPlan PlanShow(AdFormat format, const std::string& placementId) override;

    AdsSimulationSettings settings;
};

}  // namespace engine::device
