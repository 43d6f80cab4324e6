#pragma once
// The persistent list of download jobs with the level from which each starts by itself. After every scene
// reveal it starts the jobs whose level has been reached and that have not downloaded yet; it answers which
// job belongs to a key or label, and clears the downloaded cache. A cleared cache resets the stored
// statuses too, so the content is downloaded again instead of being taken as present.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AddressableDownloadJob.h"

#include <functional>
#include <string>
#include <vector>

namespace Dorvane::Controllers {

struct AddressableDownloadJobData {
    engine::Ref<AddressableDownloadJob> DownloadJob;
    int StartsAtLevel = -1;  // -1: never started by level
    static void Reflect(engine::TypeBuilder<AddressableDownloadJobData>& t);
};

class ContentDownloadManager : public engine::Component {
    DORVANE_OBJECT(ContentDownloadManager, engine::Component)

public:
    std::vector<AddressableDownloadJobData> m_DownloadJobsData;

    static ContentDownloadManager* Instance;
    // The level the player is on; the level flow's number unless a test sets it.
    static std::function<int()> CurrentLevelNumber;

    static void Reflect(engine::TypeBuilder<ContentDownloadManager>& t);

    // The job of the first entry whose key is `key`; null when none is.
    AddressableDownloadJob* GetJobOfKey(const AddressableDownloadJobKey* key) const;
    // The job whose key names the content label `label`; null when none does.
    AddressableDownloadJob* GetJobOfLabel(const std::string& label) const;
    void CheckForDownload();
    void ClearDownloadedCache();
    bool ClearingCache() const { return clearing; }
    // What is wrong with the list (an entry without a job, a job without a key, a label twice, a label
    // the catalogue does not know); logged as errors when the manager starts.
    std::vector<std::string> ListProblems() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ClearCacheRoutine();

    engine::Subscription revealed;
    std::function<IDownloadJob*(const std::string&)> previousLookup;
    engine::RoutineId clearRoutine{};
    bool clearing = false;
};

}  // namespace Dorvane::Controllers
