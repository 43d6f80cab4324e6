#pragma once
// The services of later subsystems that progression calls: each registers itself here when it starts
// (and clears itself when it ends). Until then the call is skipped, as game flow skips missing objects.
// The links are not owned; a static reset clears them between runs.
#include "game/progression/ILevelProgress.h"
#include "game/progression/IProgressionAnalytics.h"
#include "game/progression/IRewardRecorder.h"

namespace Dorvane {

class ProgressionLinks {
public:
    ProgressionLinks() = delete;

    static void SetAnalytics(IProgressionAnalytics* analytics);
    static IProgressionAnalytics* Analytics();

    static void SetRewardRecorder(IRewardRecorder* recorder);
    static IRewardRecorder* RewardRecorder();

    static void SetLevelProgress(ILevelProgress* progress);
    static ILevelProgress* LevelProgress();

    // Each clears its link only while it still points at `service` (a replaced service may leave late).
    static void Remove(const IProgressionAnalytics* service);
    static void Remove(const IRewardRecorder* service);
    static void Remove(const ILevelProgress* service);
};

}  // namespace Dorvane
