/*
 * Holds the lookup that ForLabel consults, empties it on a static reset so that no callback from
 * an earlier run is called, and turns a job's status into text.
 */
#include "game/services/DownloadJobs.h"

#include "engine/base/StaticReset.h"

namespace Dorvane {

std::function<IDownloadJob*(const std::string& label)> DownloadJobs::Lookup;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.DownloadJobs", [] { DownloadJobs::Lookup = nullptr; }};
}  // namespace

}  // namespace Dorvane

namespace Dorvane::Controllers {

const char* DownloadJobStatusName(DownloadJobStatus status) {
    switch (status) {
        case DownloadJobStatus::None: return "None";
        case DownloadJobStatus::Downloading: return "Downloading";
        case DownloadJobStatus::Downloaded: return "Downloaded";
        case DownloadJobStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enum, such as 7 from a cast.
    return "None";
}

}  // namespace Dorvane::Controllers
