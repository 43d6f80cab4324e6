#pragma once
// What the weapon preview needs of the on-demand download of the weapon models: the job's status, its
// completion and a way to start it. The download manager registers a lookup from content label to job;
// until it does (and for content that ships with the game) there is no job and the models are at hand.
#include "engine/events/Event.h"

#include <functional>
#include <string>

namespace Dorvane {

enum class DownloadJobStatus { None = 0, Downloading = 1, Downloaded = 2, Failed = 3 };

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
