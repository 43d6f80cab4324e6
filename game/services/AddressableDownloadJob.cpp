/*
 * Turns a key asset's content label into a download and a remembered result. Initialize restores
 * the status from the preference store and checks it against the asset cache. StartDownload runs
 * that first, then starts a routine that polls the download handle once a frame, passes progress
 * through the throttle, and at the end stores, reports and announces the outcome. The handle is
 * released before a new download, after a finished one and on destroy.
 */
#include "game/services/AddressableDownloadJob.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ContentDownloadManager.h"

namespace Dorvane::Controllers {

void AddressableDownloadJobKey::Reflect(engine::TypeBuilder<AddressableDownloadJobKey>& t) { t.Field("Key", &AddressableDownloadJobKey::Key); }

void AddressableDownloadJobKey::CheckContent(std::vector<engine::ContentError>& problems) const {
    if (Key.empty()) problems.push_back(Problem("Key", "missing: the content label this job downloads"));
}

AddressableDownloadJob* AddressableDownloadJobKey::GetJob() const {
    return ContentDownloadManager::Instance ? ContentDownloadManager::Instance->GetJobOfKey(this) : nullptr;
}

bool ProgressThrottle::Offer(float progress) {
    // Growth is measured against the last report, not the last offer: after 0.50 the next report
    // needs more than 0.55. From 0 any positive value passes. After 0.92 the bar is 1.012, so 1.0
    // is not reported and listeners must take the end from the completion event.
    if (!(last * 1.1f < progress)) return false;
    last = progress;
    return true;
}

void AddressableDownloadJob::Reflect(engine::TypeBuilder<AddressableDownloadJob>& t) { t.Field("m_JobKey", &AddressableDownloadJob::m_JobKey); }

void AddressableDownloadJob::Initialize() {
    if (initialized) return;
    initialized = true;
    const AddressableDownloadJobKey* key = Key();
    if (!key) return;
    const int stored = engine::PlayerPrefs::GetInt(key->StatusKey(), 0);
    // Any stored number other than Downloaded reads as None, so an unknown value leads to a fresh
    // download.
    status = stored == static_cast<int>(DownloadJobStatus::Downloaded) ? DownloadJobStatus::Downloaded : DownloadJobStatus::None;
    if (status == DownloadJobStatus::Downloaded && !engine::Assets(GetWorld()).IsCached(key->Key)) {
        engine::log::Info("content \"{}\" was downloaded once but is not in the cache now: it downloads again", key->Key);
        status = DownloadJobStatus::None;
    }
}

void AddressableDownloadJob::Start() { Initialize(); }

void AddressableDownloadJob::StartDownload() {
    Initialize();
    if (status == DownloadJobStatus::Downloading) return;
    if (!Key()) {
        engine::log::Error("{}: AddressableDownloadJob.m_JobKey: missing: nothing to download", GetObject().Path());
        status = DownloadJobStatus::Failed;
        completionEvent.Raise(false);
        return;
    }
    // The status turns Downloading only inside the routine, so a call that comes before its body
    // has run gets past the check above. Stopping the previous routine keeps one download loop per
    // job.
    StopRoutine(routine);
    routine = StartRoutine(DownloadRoutine());
}

engine::Routine AddressableDownloadJob::DownloadRoutine() {
    // Copied by value because the routine suspends between frames and must not depend on the key
    // reference staying the same.
    const std::string label = Key()->Key, name = Key()->Name(), statusKey = Key()->StatusKey();
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    ReleaseHandle();
    _downloadHandle = assets.DownloadDependenciesAsync(label);
    throttle.Reset();
    status = DownloadJobStatus::Downloading;
    while (!_downloadHandle.IsDone()) {
        const float progress = _downloadHandle.Progress();
        if (throttle.Offer(progress)) progressEvent.Raise(progress);
        co_await engine::NextFrame{};
    }
    // Read before ReleaseHandle, which empties the handle. Status and preference are also settled
    // before the completion event, so a listener that asks for Status sees the final one.
    const bool succeeded = _downloadHandle.Succeeded();
    if (succeeded) {
        status = DownloadJobStatus::Downloaded;
        engine::PlayerPrefs::SetInt(statusKey, static_cast<int>(DownloadJobStatus::Downloaded));
    } else {
        status = DownloadJobStatus::Failed;
        engine::log::Warning("download of \"{}\" ({}) failed: {}", label, name, _downloadHandle.Error());
    }
    if (auto* analytics = Analytics::AnalyticsController::Instance)
        analytics->TrackAddressableBundleDownload(name, succeeded ? "Succeeded" : "Failed");
    completionEvent.Raise(succeeded);
    ReleaseHandle();
}

void AddressableDownloadJob::ForgetDownload() {
    // A running download is left alone, because its routine would write the status and the
    // preference again when it finishes.
    if (status == DownloadJobStatus::Downloading) return;
    if (const AddressableDownloadJobKey* key = Key()) engine::PlayerPrefs::DeleteKey(key->StatusKey());
    status = DownloadJobStatus::None;
    throttle.Reset();
}

void AddressableDownloadJob::ReleaseHandle() {
    if (_downloadHandle.IsValid()) engine::Assets(GetWorld()).Release(_downloadHandle);
    // Emptying the handle makes a second call harmless, as when OnDestroy follows a finished
    // download.
    _downloadHandle = {};
}

void AddressableDownloadJob::OnDestroy() { ReleaseHandle(); }

}  // namespace Dorvane::Controllers
