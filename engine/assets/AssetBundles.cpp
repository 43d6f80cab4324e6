// Remote bundles as the game sees them: downloads, their state and the cache.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/AssetSystemInternal.h"

#include <algorithm>

namespace engine {

// A bundle label matches directly and ends the search; any other name is expanded to its keys, and
// a bundle shared by several keys is listed once. Content with no remote bundle gives an empty
// list.
std::vector<const RemoteBundle*> AssetSystem::BundlesFor(const std::string& keyOrLabel) const {
    std::vector<const RemoteBundle*> out;
    if (const RemoteBundle* bundle = catalog.Bundle(keyOrLabel)) {
        out.push_back(bundle);
        return out;
    }
    for (const std::string& key : catalog.Expand(keyOrLabel))
        if (const RemoteBundle* bundle = catalog.BundleOfKey(key))
            if (std::find(out.begin(), out.end(), bundle) == out.end()) out.push_back(bundle);
    return out;
}

// Transfers start here, for uncached bundles only; the queued operation just watches the jobs. An
// unknown name is kept in `failure`, so the caller hears of it through the handle. With everything
// cached there are no jobs and the operation succeeds after the usual latency.
AsyncOperationHandle<void> AssetSystem::DownloadDependenciesAsync(const std::string& keyOrLabel) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Download;
    op->state = NewState();
    if (!catalog.Knows(keyOrLabel)) {
        op->failure = "unknown key or label \"" + keyOrLabel + "\"";
    } else {
        for (const RemoteBundle* bundle : BundlesFor(keyOrLabel))
            if (!downloads->IsCached(*bundle))
                op->jobs.push_back(downloads->Start(*bundle, catalog, settings.webClient, settings.webTimeoutSeconds));
    }
    return AsyncOperationHandle<void>(Enqueue(std::move(op)).state);
}

// Only collects labels, each once; the clearing happens when the operation runs, which is also
// where a bundle still downloading is refused.
AsyncOperationHandle<void> AssetSystem::ClearCache(const std::vector<std::string>& keysOrLabels) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::ClearCache;
    op->state = NewState();
    for (const std::string& name : keysOrLabels)
        for (const RemoteBundle* bundle : BundlesFor(name))
            if (std::find(op->keys.begin(), op->keys.end(), bundle->label) == op->keys.end()) op->keys.push_back(bundle->label);
    return AsyncOperationHandle<void>(Enqueue(std::move(op)).state);
}

BundleState AssetSystem::GetBundleState(const std::string& label) const {
    const RemoteBundle* bundle = catalog.Bundle(label);
    return bundle ? downloads->State(*bundle) : BundleState::None;
}

// True as well when no bundle is involved, which includes an unknown name.
bool AssetSystem::IsCached(const std::string& keyOrLabel) const {
    for (const RemoteBundle* bundle : BundlesFor(keyOrLabel))
        if (!downloads->IsCached(*bundle)) return false;
    return true;
}

// BundlesFor lists a shared bundle once, so its size is not added twice.
std::uint64_t AssetSystem::DownloadSize(const std::string& keyOrLabel) const {
    std::uint64_t total = 0;
    for (const RemoteBundle* bundle : BundlesFor(keyOrLabel)) total += downloads->DownloadSize(*bundle, catalog);
    return total;
}

}  // namespace engine
