#pragma once
// What screens and loaders need of an on-demand content download: the job's status, its completion and a
// way to start it. The download manager registers a lookup from content label to job; until it does (and
// for content that ships with the game) there is no job and the content is at hand. A label with no job
// is an answer, not an error: every caller checks for null.
#include "engine/events/Event.h"

#include <functional>
#include <string>

namespace Dorvane::Controllers {

enum class DownloadJobStatus { None = 0, Downloading = 1, Downloaded = 2, Failed = 3 };

const char* DownloadJobStatusName(DownloadJobStatus status);

}  // namespace Dorvane::Controllers

namespace Dorvane {

using Controllers::DownloadJobStatus;

class IDownloadJob {
public:
    virtual ~IDownloadJob() = default;
    virtual DownloadJobStatus Status() const = 0;
    // Starts the download unless it is already running.
    virtual void StartDownload() = 0;
    // Raised when a download ends, with its success.
    virtual engine::EventSink<bool>& CompletionEvent() = 0;
};

struct DownloadJobs {
    // The job that downloads a content label, or null when none does.
    static std::function<IDownloadJob*(const std::string& label)> Lookup;
    static IDownloadJob* ForLabel(const std::string& label) { return Lookup && !label.empty() ? Lookup(label) : nullptr; }
};

}  // namespace Dorvane

namespace Dorvane::Controllers {
using Dorvane::DownloadJobs;
using Dorvane::IDownloadJob;
}  // namespace Dorvane::Controllers
