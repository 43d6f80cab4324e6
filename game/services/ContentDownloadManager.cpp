/*
 * Keeps the list of content download jobs alive across scenes and starts them as the player
 * advances. Awake claims the Instance and puts this list in front of the global DownloadJobs
 * lookup; Start logs list problems and subscribes CheckForDownload to the end of each scene
 * reveal. Clearing the cache runs as a routine over several frames and then resets the jobs whose
 * content is really gone. OnDestroy gives the lookup back.
 */
#include "game/services/ContentDownloadManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SceneTransition.h"
#include "game/services/AnalyticsController.h"

#include <set>

namespace Dorvane::Controllers {

ContentDownloadManager* ContentDownloadManager::Instance = nullptr;
std::function<int()> ContentDownloadManager::CurrentLevelNumber;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.ContentDownloadManager", [] {
    ContentDownloadManager::Instance = nullptr;
    ContentDownloadManager::CurrentLevelNumber = nullptr;
}};

// Asks the installed override first, then the analytics level source. With neither, the level is
// 0, which holds back jobs that start at level 1 or later.
int LevelNow() {
    if (ContentDownloadManager::CurrentLevelNumber) return ContentDownloadManager::CurrentLevelNumber();
    const Analytics::IAnalyticsLevelSource* levels = Analytics::AnalyticsController::LevelSource();
    return levels ? levels->CurrentLevelNumber() : 0;
}
}  // namespace

void AddressableDownloadJobData::Reflect(engine::TypeBuilder<AddressableDownloadJobData>& t) {
    t.Field("DownloadJob", &AddressableDownloadJobData::DownloadJob).Field("StartsAtLevel", &AddressableDownloadJobData::StartsAtLevel);
}

void ContentDownloadManager::Reflect(engine::TypeBuilder<ContentDownloadManager>& t) {
    t.Field("m_DownloadJobsData", &ContentDownloadManager::m_DownloadJobsData);
}

void ContentDownloadManager::Awake() {
    if (Instance && Instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(GetObject());
    // A lookup installed before (a test's, a tool's) still answers for the labels this list lacks.
    previousLookup = DownloadJobs::Lookup;
    // The lambda holds its own copy of the previous lookup and reaches the manager through
    // Instance rather than a captured pointer, so it falls through to the older lookup once
    // Instance is null.
    DownloadJobs::Lookup = [previous = previousLookup](const std::string& label) -> IDownloadJob* {
        if (Instance)
            if (IDownloadJob* job = Instance->GetJobOfLabel(label)) return job;
        return previous ? previous(label) : nullptr;
    };
}

std::vector<std::string> ContentDownloadManager::ListProblems() const {
    std::vector<std::string> problems;
    const engine::ContentCatalog& catalog = engine::Assets(GetWorld()).Catalog();
    std::set<std::string> labels;
    for (std::size_t i = 0; i < m_DownloadJobsData.size(); ++i) {
        const std::string field = GetObject().Path() + ": ContentDownloadManager.m_DownloadJobsData[" + std::to_string(i) + "]";
        const AddressableDownloadJob* job = m_DownloadJobsData[i].DownloadJob.Get();
        if (!job) {
            problems.push_back(field + ".DownloadJob: missing: the entry downloads nothing");
            continue;
        }
        const AddressableDownloadJobKey* key = job->Key();
        if (!key) {
            problems.push_back(job->GetObject().Path() + ": AddressableDownloadJob.m_JobKey: missing: the job downloads nothing");
            continue;
        }
        // insert reports false when the label was already seen. The catalogue check runs for the
        // first occurrence only, so an unknown label used twice gives one catalogue problem and
        // one duplicate problem.
        if (!labels.insert(key->Key).second)
            problems.push_back(field + ": a second job for \"" + key->Key + "\": only the first is used");
        else if (!key->Key.empty() && !catalog.Knows(key->Key))
            problems.push_back(key->SourceFile() + ": Key: \"" + key->Key + "\" is not a label or key of " +
                               engine::ContentCatalog::kFileName + ": its download can only fail");
    }
    return problems;
}

void ContentDownloadManager::Start() {
    // A duplicate rejected in Awake must not subscribe, or the same reveal would trigger two
    // checks.
    if (Instance != this) return;
    for (const std::string& problem : ListProblems()) engine::log::Error("{}", problem);
    using KorvaKit::SceneLoading::SceneTransition;
    // Without a scene transition nothing is subscribed, and jobs then start only when
    // CheckForDownload is called directly.
    if (SceneTransition* transition = SceneTransition::Instance)
        revealed = transition->OnSceneTransitionInCompleted.Subscribe([this] { CheckForDownload(); });
}

void ContentDownloadManager::OnDestroy() {
    // A rejected duplicate never saved a lookup, so letting it continue would replace the live one
    // with an empty function.
    if (Instance != this) return;
    Instance = nullptr;
    DownloadJobs::Lookup = previousLookup;
}

AddressableDownloadJob* ContentDownloadManager::GetJobOfKey(const AddressableDownloadJobKey* key) const {
    if (!key) return nullptr;
    // Compares key objects by address, not by text: two separate keys with the same label do not
    // match here, though GetJobOfLabel would treat them alike. Entries without a job are skipped.
    for (const AddressableDownloadJobData& entry : m_DownloadJobsData)
        if (AddressableDownloadJob* job = entry.DownloadJob.Get(); job && job->Key() == key) return job;
    return nullptr;
}

AddressableDownloadJob* ContentDownloadManager::GetJobOfLabel(const std::string& label) const {
    for (const AddressableDownloadJobData& entry : m_DownloadJobsData)
        if (AddressableDownloadJob* job = entry.DownloadJob.Get(); job && job->Key() && job->Key()->Key == label) return job;
    return nullptr;
}

void ContentDownloadManager::CheckForDownload() {
    const int level = LevelNow();
    for (const AddressableDownloadJobData& entry : m_DownloadJobsData) {
        AddressableDownloadJob* job = entry.DownloadJob.Get();
        // With StartsAtLevel 5 the job is skipped at level 4 and considered from level 5 on. The
        // value -1 needs its own test, since no ordinary level is below it and the comparison
        // alone would let it through.
        if (!job || entry.StartsAtLevel == -1 || level < entry.StartsAtLevel) continue;
        job->Initialize();
        // Only untouched or failed jobs are started, so running this after every reveal retries
        // failures without restarting a job in another state.
        if (job->Status() == DownloadJobStatus::None || job->Status() == DownloadJobStatus::Failed) job->StartDownload();
    }
}

void ContentDownloadManager::ClearDownloadedCache() {
    // A request made while a clear is running is dropped, not queued.
    if (clearing) return;
    clearRoutine = StartRoutine(ClearCacheRoutine());
}

engine::Routine ContentDownloadManager::ClearCacheRoutine() {
    clearing = true;
    // Labels are copied out before the wait, so the clear request does not depend on the job
    // objects. Jobs without a key or with an empty one are left out.
    std::vector<std::string> labels;
    for (const AddressableDownloadJobData& entry : m_DownloadJobsData)
        if (const AddressableDownloadJob* job = entry.DownloadJob.Get(); job && job->Key() && !job->Key()->Key.empty())
            labels.push_back(job->Key()->Key);
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    auto clear = assets.ClearCache(labels);
    while (!clear.IsDone()) co_await engine::NextFrame{};
    // A failure is only logged and the routine goes on, because the loop below asks about each
    // label separately: after a partial clear, jobs whose content is gone are reset and the others
    // keep their status.
    if (!clear.Succeeded()) engine::log::Warning("clearing the downloaded content: {}", clear.Error());
    assets.Release(clear);
    // A bundle still downloading was not cleared and keeps its status.
    for (const AddressableDownloadJobData& entry : m_DownloadJobsData)
        if (AddressableDownloadJob* job = entry.DownloadJob.Get(); job && job->Key() && !assets.IsCached(job->Key()->Key)) job->ForgetDownload();
    // Lowered only after the statuses are reset, so ClearingCache stays true until jobs and cache
    // agree again.
    clearing = false;
}

}  // namespace Dorvane::Controllers
