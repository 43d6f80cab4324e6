/*
 * Stores one raw pointer per service in a single Links record that the accessors share. Nothing
 * here tracks a service's lifetime, so a service must call Remove before it is destroyed, and
 * callers must check the getters for null.
 */
#include "game/progression/ProgressionLinks.h"

#include "engine/base/StaticReset.h"

namespace Dorvane {
namespace {

struct Links {
    IProgressionAnalytics* analytics = nullptr;
    IRewardRecorder* rewardRecorder = nullptr;
    ILevelProgress* levelProgress = nullptr;
};

// Function-local statics are built on first use, so a link can be set during static
// initialisation. The reset is registered on that same first call and nulls all three links
// together.
Links& Current() {
    static Links links;
    static const engine::StaticResetRegistration reset{"Dorvane.ProgressionLinks", [] { links = Links{}; }};
    return links;
}

}  // namespace

void ProgressionLinks::SetAnalytics(IProgressionAnalytics* analytics) { Current().analytics = analytics; }
IProgressionAnalytics* ProgressionLinks::Analytics() { return Current().analytics; }

void ProgressionLinks::SetRewardRecorder(IRewardRecorder* recorder) { Current().rewardRecorder = recorder; }
IRewardRecorder* ProgressionLinks::RewardRecorder() { return Current().rewardRecorder; }

void ProgressionLinks::SetLevelProgress(ILevelProgress* progress) { Current().levelProgress = progress; }
ILevelProgress* ProgressionLinks::LevelProgress() { return Current().levelProgress; }

void ProgressionLinks::Remove(const IProgressionAnalytics* service) {
    // If B has replaced A, a late Remove(A) leaves B in place.
    if (Current().analytics == service) Current().analytics = nullptr;
}
void ProgressionLinks::Remove(const IRewardRecorder* service) {
    if (Current().rewardRecorder == service) Current().rewardRecorder = nullptr;
}
void ProgressionLinks::Remove(const ILevelProgress* service) {
    if (Current().levelProgress == service) Current().levelProgress = nullptr;
}

}  // namespace Dorvane
