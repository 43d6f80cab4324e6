#pragma once
// The analytics reports of weapons and wallets. The game's analytics catalogue implements it and
// registers itself through ProgressionLinks; without it the reports are dropped.
#include "engine/device/PublisherAnalyticsSink.h"

#include <string>

namespace Dorvane {

namespace Data {
class AttachmentData;
class WeaponData;
}  // namespace Data

class IProgressionAnalytics {
public:
    virtual ~IProgressionAnalytics() = default;

    // A wallet's resource flow: Source on an add, Sink on a deduct; `currencyType` is the wallet's
    // asset name.
    virtual void ResourceFlow(engine::device::PublisherFlowType flowType, const std::string& currencyType,
                              int flowAmount, int finalAmount, engine::device::PublisherFlowReason reason,
                              const std::string& place) = 0;
    // An attachment's equipped flag was set or cleared on a weapon.
    virtual void TrackWeaponAttachmentEquip(const Data::WeaponData& weapon, const Data::AttachmentData& attachment) = 0;
};

}  // namespace Dorvane
