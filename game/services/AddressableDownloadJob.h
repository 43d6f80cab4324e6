#pragma once
// One downloadable group of content: a key asset naming a content label, and the scene component that
// downloads it through the asset system, reports progress and completion, and remembers a finished
// download in the preference store under "<key asset>_status" (only Downloaded, 2, is ever stored).
//
// A stored Downloaded whose bundle is no longer in the cache (a new version published, the cache wiped)
// reads None, so the content is fetched again rather than trusted.
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/DownloadJobs.h"

#include <string>

namespace Dorvane::Controllers {

class AddressableDownloadJob;

class AddressableDownloadJobKey : public engine::DataAsset {
    DORVANE_OBJECT(AddressableDownloadJobKey, engine::DataAsset)

public:
    // The content label to download.
    std::string Key;

    static void Reflect(engine::TypeBuilder<AddressableDownloadJobKey>& t);
    void CheckContent(std::vector<engine::ContentError>& problems) const override;

    // The job the download manager holds for this key; null when it has none.
    AddressableDownloadJob* GetJob() const;
    std::string StatusKey() const { return Name() + "_status"; }
};

// Reports progress only once it has grown by more than a tenth of the last report.
class ProgressThrottle {
public:
    bool Offer(float progress);
    void Reset() { last = 0.0f; }
    float Last() const { return last; }

private:
    float last = 0.0f;
};

class AddressableDownloadJob : public engine::Component, public IDownloadJob {
    DORVANE_OBJECT(AddressableDownloadJob, engine::Component)

public:
    engine::Ref<AddressableDownloadJobKey> m_JobKey;

    static void Reflect(engine::TypeBuilder<AddressableDownloadJob>& t);

    // Fractions 0..1 as the download goes on.
    engine::EventSink<float>& ProgressEvent() { return progressEvent; }
    engine::EventSink<bool>& CompletionEvent() override { return completionEvent; }

    DownloadJobStatus Status() const override { return status; }
    void StartDownload() override;
    void Initialize();
    bool Initialized() const { return initialized; }
    const AddressableDownloadJobKey* Key() const { return m_JobKey.Get(); }
    // The last progress reported (0 before the first report).
    float Progress() const { return throttle.Last(); }
    // After the cache was cleared: the stored status goes too, so the content downloads again.
    void ForgetDownload();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DownloadRoutine();
    void ReleaseHandle();

    engine::Event<AddressableDownloadJob, float> progressEvent;
    engine::Event<AddressableDownloadJob, bool> completionEvent;
    engine::AsyncOperationHandle<void> _downloadHandle;
    ProgressThrottle throttle;
    DownloadJobStatus status = DownloadJobStatus::None;
    bool initialized = false;
    engine::RoutineId routine{};
};

}  // namespace Dorvane::Controllers
