#pragma once
// Remote content bundles on this device: downloads from a folder (copied a slice per frame, so the
// progress can be seen) or from an http(s) URL through the web client, and the cache they land in.
// A bundle's files are the files of its label's catalogue entries. A download writes into
// <cache>/<label>.partial and becomes the bundle's cached copy only once every file is in, with a
// marker holding the catalogue's version, so an interrupted or outdated copy never counts. Every file
// must match the size and SHA-256 its catalogue entry lists: a download with one file that differs
// fails as a whole and leaves nothing in the cache.
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/Sha256.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace device {
class WebClient;
}

enum class BundleState { None = 0, Downloading = 1, Downloaded = 2, Failed = 3 };

struct DownloadJob {
    std::string label;
    BundleState state = BundleState::Downloading;
    std::string error;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;   // 0 for URL sources, whose sizes come with the answers
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;

    bool Finished() const { return state != BundleState::Downloading; }
    float Progress() const;

private:
    friend class BundleDownloads;
    struct File {
        std::string relative;
        std::filesystem::path source;
        std::uint64_t size = 0;
        std::string key;  // the catalogue entry that lists the file
        std::optional<std::uint64_t> expectedSize;
        std::string expectedSha256;
    };
    std::vector<File> files;
    std::filesystem::path partial;
    std::filesystem::path final;
    std::string version;
    std::string url;  // empty: a folder source
    std::ifstream in;
    std::ofstream out;
    std::uint64_t fileBytesDone = 0;
    Sha256 fileHash;
    std::uint64_t request = 0;
    bool answered = false;
    bool answerOk = false;
    std::string answerBody;
    std::string answerError;
};

class BundleDownloads {
public:
    BundleDownloads(std::filesystem::path content, std::filesystem::path cache);
    ~BundleDownloads();
    BundleDownloads(const BundleDownloads&) = delete;
    BundleDownloads& operator=(const BundleDownloads&) = delete;

    const std::filesystem::path& CacheFolder() const { return cacheFolder; }
    // Where a bundled file is read from once its bundle is cached.
    std::filesystem::path CachedFile(const RemoteBundle& bundle, const std::string& file) const;
    bool IsCached(const RemoteBundle& bundle) const;
    BundleState State(const RemoteBundle& bundle) const;
    // Bytes a download would copy (folder sources; 0 when cached or unknown).
    std::uint64_t DownloadSize(const RemoteBundle& bundle, const ContentCatalog& catalog) const;

    // Starts the bundle's download, or returns the one already running.
    std::shared_ptr<DownloadJob> Start(const RemoteBundle& bundle, const ContentCatalog& catalog, device::WebClient* web,
                                       double webTimeoutSeconds);
    // Advances every running download by up to `byteBudget` bytes of folder copies.
    void Step(std::size_t byteBudget, device::WebClient* web, double webTimeoutSeconds);
    bool AnyUrlRunning() const;
    // Deletes the cached copy; refused (false) while the bundle downloads.
    bool Clear(const RemoteBundle& bundle);

private:
    std::filesystem::path BundleFolder(const std::string& label) const;
    void StepFolder(DownloadJob& job, std::size_t& budget);
    void StepUrl(DownloadJob& job, const std::shared_ptr<DownloadJob>& self, device::WebClient* web, double timeout);
    void Finish(DownloadJob& job);
    // A file that differs from the catalogue also takes any older cached copy with it.
    void Fail(DownloadJob& job, std::string error, bool dropCachedCopy = false);
    // Empty when the file matches its catalogue entry; otherwise what differs.
    static std::string Mismatch(const DownloadJob& job, const DownloadJob::File& file, std::uint64_t size, const std::string& sha256);

    std::filesystem::path contentFolder;
    std::filesystem::path cacheFolder;
    std::map<std::string, std::shared_ptr<DownloadJob>> jobs;
    device::WebClient* lastWeb = nullptr;
};

}  // namespace engine
