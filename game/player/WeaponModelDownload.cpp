/*
 * Holds the lookup hook for download jobs and registers a reset that empties it, so a callable set
 * earlier does not outlive a static reset.
 */
#include "game/player/WeaponModelDownload.h"

#include "engine/base/StaticReset.h"

namespace Dorvane {

std::function<IDownloadJob*(const std::string& label)> DownloadJobs::Lookup;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.DownloadJobs", [] { DownloadJobs::Lookup = nullptr; }};
}  // namespace

}  // namespace Dorvane
