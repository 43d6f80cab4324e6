/*
 * Fills a partial folder with a bundle's files and swaps it in for the cached folder once they
 * have matched the catalogue and a version marker is written. Start registers a job under the
 * bundle's label, and repeated Step calls then carry it forward, either by copying from a folder
 * within a byte budget or by fetching one file at a time from a URL. Both paths end in Finish or
 * Fail, which set the job's final state. The marker on disk decides whether a copy counts as
 * cached, while the job map knows what is running or has failed.
 */
#include "engine/assets/BundleDownloads.h"

#include "engine/base/Log.h"
#include "engine/device/WebClient.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

// Goes into the partial folder after the last file, so a folder that carries it was complete when
// it was moved into place.
constexpr const char* kMarkerFile = ".bundle-version";
// Upper limit of a single read, so the copy buffer stays at 64 KiB or less however large the
// budget is.
constexpr std::size_t kChunkBytes = 64u * 1024u;

// Labels become folder names: keep them to characters that cannot climb out of the cache.
std::string FolderName(const std::string& label) {
    std::string out;
    for (char c : label) {
        // Dots and slashes are replaced too: "ui.v2/en" becomes "ui_v2_en" and ".." becomes "__".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    // An empty name would make the bundle's folder the cache folder itself, and deleting the
    // bundle would then delete the whole cache.
    return out.empty() ? std::string("_") : out;
}

// Reads the marker byte for byte, without trimming, because IsCached compares it exactly. False
// means it could not be opened; an empty marker is still a success, with an empty version.
bool ReadMarker(const std::filesystem::path& folder, std::string& version) {
    std::ifstream in(folder / kMarkerFile, std::ios::binary);
    if (!in) return false;
    version.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::filesystem::path SourceRoot(const RemoteBundle& bundle, const std::filesystem::path& contentFolder) {
    std::filesystem::path source(bundle.source);
    return source.is_absolute() ? source : contentFolder / source;
}

// One entry per file (the first key that lists it).
std::vector<const CatalogEntry*> BundleFiles(const RemoteBundle& bundle, const ContentCatalog& catalog) {
    // The pointers lead into the catalogue's entries and hold only while the catalogue stays
    // unchanged. Two keys may share a file, which would otherwise be copied and counted twice.
    std::vector<const CatalogEntry*> files;
    for (const std::string& key : bundle.keys)
        if (const CatalogEntry* entry = catalog.Find(key))
            if (std::none_of(files.begin(), files.end(), [entry](const CatalogEntry* e) { return e->file == entry->file; }))
                files.push_back(entry);
    return files;
}

}  // namespace

// A folder source goes by bytes, so 300 of 1200 gives 0.25. A URL source has no total until it
// finishes and goes by files, so 1 of 4 also gives 0.25. Folder jobs with a zero byte total use
// the file count as well. A failed job keeps the fraction it had reached.
float DownloadJob::Progress() const {
    if (state == BundleState::Downloaded) return 1.0f;
    if (url.empty() && bytesTotal > 0) return static_cast<float>(static_cast<double>(bytesDone) / static_cast<double>(bytesTotal));
    if (filesTotal > 0) return static_cast<float>(filesDone) / static_cast<float>(filesTotal);
    return 0.0f;
}

BundleDownloads::BundleDownloads(std::filesystem::path content, std::filesystem::path cache)
    : contentFolder(std::move(content)), cacheFolder(std::move(cache)) {}

// Abandons what is still running. The web client last used must still exist here if a request is
// pending. The streams are closed before the folder is removed because some platforms refuse to
// delete open files, and the error code overload keeps the destructor from throwing.
BundleDownloads::~BundleDownloads() {
    for (auto& [label, job] : jobs) {
        if (job->request != 0 && lastWeb) lastWeb->Cancel(job->request);
        if (!job->Finished()) {
            job->in.close();
            job->out.close();
            std::error_code ec;
            std::filesystem::remove_all(job->partial, ec);
        }
    }
}

std::filesystem::path BundleDownloads::BundleFolder(const std::string& label) const { return cacheFolder / FolderName(label); }

std::filesystem::path BundleDownloads::CachedFile(const RemoteBundle& bundle, const std::string& file) const {
    return BundleFolder(bundle.label) / file;
}

bool BundleDownloads::IsCached(const RemoteBundle& bundle) const {
    // Without this check an empty cache folder would turn the label into a path relative to the
    // working directory.
    if (cacheFolder.empty()) return false;
    std::string version;
    // A copy marked "3" does not count once the catalogue says "4", although its folder stays
    // until a download replaces it or it is deleted.
    return ReadMarker(BundleFolder(bundle.label), version) && version == bundle.version;
}

// The order matters. A running job hides an older cached copy, and a valid cached copy hides a
// failed job, since a failed new download can leave the earlier copy usable.
BundleState BundleDownloads::State(const RemoteBundle& bundle) const {
    auto it = jobs.find(bundle.label);
    if (it != jobs.end() && !it->second->Finished()) return BundleState::Downloading;
    if (IsCached(bundle)) return BundleState::Downloaded;
    if (it != jobs.end() && it->second->state == BundleState::Failed) return BundleState::Failed;
    return BundleState::None;
}

std::uint64_t BundleDownloads::DownloadSize(const RemoteBundle& bundle, const ContentCatalog& catalog) const {
    if (IsCached(bundle) || bundle.IsUrl()) return 0;
    std::uint64_t total = 0;
    const auto root = SourceRoot(bundle, contentFolder);
    for (const CatalogEntry* entry : BundleFiles(bundle, catalog)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(root / entry->file, ec);
        // A file whose size cannot be read adds nothing, so the sum can be lower than what the
        // bundle needs.
        if (!ec) total += size;
    }
    return total;
}

// The returned job can already be Failed, so callers have to look at its state. A finished job
// under the same label is replaced, while holders of the old pointer keep the old job.
std::shared_ptr<DownloadJob> BundleDownloads::Start(const RemoteBundle& bundle, const ContentCatalog& catalog,
                                                    device::WebClient* web, double /*webTimeoutSeconds*/) {
    if (auto it = jobs.find(bundle.label); it != jobs.end() && !it->second->Finished()) return it->second;
    if (web) lastWeb = web;
    auto job = std::make_shared<DownloadJob>();
    job->label = bundle.label;
    job->version = bundle.version;
    job->final = BundleFolder(bundle.label);
    job->partial = job->final;
    // Appends to the folder name without a separator: "ui" gets the sibling "ui.partial".
    // FolderName leaves no dots in a name, so this cannot collide with another bundle's folder.
    job->partial += ".partial";
    // Registered before the checks below, so that State can report a failure to start.
    jobs[bundle.label] = job;

    if (cacheFolder.empty()) {
        Fail(*job, "no cache folder to download into");
        return job;
    }
    // For a URL bundle the source paths built from this root are stored but not read; StepUrl
    // works from the relative path.
    const auto root = SourceRoot(bundle, contentFolder);
    for (const CatalogEntry* entry : BundleFiles(bundle, catalog))
        job->files.push_back({entry->file, root / entry->file, 0, entry->key, entry->size, entry->sha256});
    job->filesTotal = job->files.size();
    if (bundle.IsUrl()) {
        // StepUrl adds its own slash before the file's path, so trailing ones are removed to avoid
        // a double slash.
        job->url = bundle.source;
        while (job->url.ends_with('/')) job->url.pop_back();
        if (!web) {
            Fail(*job, "no web client to download \"" + bundle.label + "\" from " + job->url);
            return job;
        }
    } else {
        // Sources are checked before the partial folder is created, so a missing file ends the job
        // before a byte is copied.
        for (auto& file : job->files) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file.source, ec)) {
                Fail(*job, "bundle \"" + bundle.label + "\": source file missing: " + file.source.generic_string());
                return job;
            }
            // This measured size is how many bytes StepFolder will copy. It is compared with the
            // catalogue's size only after the copy.
            file.size = std::filesystem::file_size(file.source, ec);
            job->bytesTotal += file.size;
        }
    }
    std::error_code ec;
    // Files left by an interrupted run would otherwise move into the cache with the new ones. The
    // next call overwrites the error code, so the test below is about creating the folder.
    std::filesystem::remove_all(job->partial, ec);
    std::filesystem::create_directories(job->partial, ec);
    if (ec) Fail(*job, "cannot create " + job->partial.generic_string() + ": " + ec.message());
    return job;
}

void BundleDownloads::Step(std::size_t byteBudget, device::WebClient* web, double webTimeoutSeconds) {
    std::vector<std::shared_ptr<DownloadJob>> running;
    for (auto& [label, job] : jobs)
        if (!job->Finished()) running.push_back(job);
    // Folder jobs share this one budget in label order: with 100000 bytes, a first job that needs
    // 70000 leaves 30000 for the second. The minimum of 1 keeps copies moving when the caller
    // passes 0.
    std::size_t budget = std::max<std::size_t>(byteBudget, 1);
    for (auto& job : running) {
        if (job->url.empty()) StepFolder(*job, budget);
        else StepUrl(*job, job, web, webTimeoutSeconds);
    }
}

bool BundleDownloads::AnyUrlRunning() const {
    for (const auto& [label, job] : jobs)
        if (!job->Finished() && !job->url.empty()) return true;
    return false;
}

// Each pass finishes the job, closes a completed file or copies one chunk, opening the next file
// when needed. The position lives in the job, so returning on an empty budget resumes in mid-file
// at the next Step.
void BundleDownloads::StepFolder(DownloadJob& job, std::size_t& budget) {
    std::vector<char> buffer;
    while (!job.Finished()) {
        // Also true at once for a bundle without files, which then becomes a cached folder holding
        // just the marker.
        if (job.filesDone == job.files.size()) {
            Finish(job);
            return;
        }
        const DownloadJob::File& file = job.files[job.filesDone];
        // A closed input stream means that the next file has not been started, so the byte count
        // and hash are reset along with opening it.
        if (!job.in.is_open()) {
            job.in.open(file.source, std::ios::binary);
            if (!job.in) return Fail(job, "cannot read " + file.source.generic_string());
            const auto target = job.partial / file.relative;
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            job.out.open(target, std::ios::binary | std::ios::trunc);
            if (!job.out) return Fail(job, "cannot write " + target.generic_string());
            job.fileBytesDone = 0;
            job.fileHash = Sha256();
        }
        const std::uint64_t remaining = file.size - job.fileBytesDone;
        // Tested before the budget, so a file whose last byte used up the budget is still closed
        // and checked in this step. An empty file gets here without a read.
        if (remaining == 0) {
            job.in.close();
            job.out.close();
            // Closing flushes buffered data, so a full disk may show up only now.
            if (job.out.fail()) return Fail(job, "cannot write " + (job.partial / file.relative).generic_string());
            if (auto mismatch = Mismatch(job, file, job.fileBytesDone, job.fileHash.FinishHex()); !mismatch.empty())
                return Fail(job, std::move(mismatch), true);
            ++job.filesDone;
            continue;
        }
        if (budget == 0) return;
        // With 200000 bytes remaining and a budget of 100000, the first chunk is 65536 and the
        // second 34464, after which the budget is 0.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>({remaining, budget, kChunkBytes}));
        buffer.resize(chunk);
        job.in.read(buffer.data(), static_cast<std::streamsize>(chunk));
        const auto got = job.in.gcount();
        // A short read is accepted and counted. If the file has shrunk since Start, the following
        // read yields nothing and ends the job here.
        if (got <= 0) return Fail(job, file.source.generic_string() + " ended before its size");
        job.fileHash.Update(buffer.data(), static_cast<std::size_t>(got));
        job.out.write(buffer.data(), got);
        if (!job.out) return Fail(job, "cannot write " + (job.partial / file.relative).generic_string());
        job.fileBytesDone += static_cast<std::uint64_t>(got);
        job.bytesDone += static_cast<std::uint64_t>(got);
        budget -= static_cast<std::size_t>(got);
    }
}

// One call can store the answer that has arrived and request the next file, so a job has at most
// one request open.
void BundleDownloads::StepUrl(DownloadJob& job, const std::shared_ptr<DownloadJob>& self, device::WebClient* web,
                              double timeout) {
    if (!web) return Fail(job, "no web client to download \"" + job.label + "\"");
    lastWeb = web;
    // The callback only records the answer; checking, writing and counting happen here, inside
    // Step.
    if (job.answered) {
        job.answered = false;
        const DownloadJob::File& file = job.files[job.filesDone];
        const std::string& relative = file.relative;
        if (!job.answerOk) return Fail(job, "download of " + job.url + "/" + relative + " failed: " + job.answerError);
        // The whole body is checked in memory before it touches the disk.
        if (auto mismatch = Mismatch(job, file, job.answerBody.size(), Sha256::Hex(job.answerBody)); !mismatch.empty()) {
            job.answerBody.clear();
            return Fail(job, std::move(mismatch), true);
        }
        const auto target = job.partial / relative;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(job.answerBody.data(), static_cast<std::streamsize>(job.answerBody.size()));
        out.close();
        if (out.fail()) return Fail(job, "cannot write " + target.generic_string());
        job.bytesDone += job.answerBody.size();
        job.answerBody.clear();
        ++job.filesDone;
    }
    // A request is still open, so there is nothing to do until its callback sets it back to 0.
    if (job.request != 0) return;
    if (job.filesDone == job.files.size()) return Finish(job);
    const std::string url = job.url + "/" + job.files[job.filesDone].relative;
    // An open request must not keep the job alive; an answer that comes after the job is gone is
    // dropped.
    std::weak_ptr<DownloadJob> weak = self;
    job.request = web->Get(url, timeout, [weak](const device::WebResponse& response) {
        auto j = weak.lock();
        if (!j) return;
        j->request = 0;
        j->answered = true;
        j->answerOk = response.ok;
        j->answerBody = response.body;
        j->answerError = response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error;
    });
    if (job.request == 0) Fail(job, "cannot request " + url);
}

// The marker is written first, while the old copy is still in place, so failing to write it leaves
// that copy usable. The old folder must go before the rename, which cannot replace a folder that
// has content.
void BundleDownloads::Finish(DownloadJob& job) {
    std::error_code ec;
    {
        std::ofstream marker(job.partial / kMarkerFile, std::ios::binary | std::ios::trunc);
        marker << job.version;
        marker.close();
        if (marker.fail()) return Fail(job, "cannot write the bundle marker in " + job.partial.generic_string());
    }
    std::filesystem::remove_all(job.final, ec);
    std::filesystem::rename(job.partial, job.final, ec);
    if (ec) return Fail(job, "cannot move " + job.partial.generic_string() + " into place: " + ec.message());
    job.state = BundleState::Downloaded;
    // A URL job had a total of 0 until now; this makes it equal to the bytes received.
    job.bytesTotal = std::max(job.bytesTotal, job.bytesDone);
}

// Closes the streams before deleting the partial folder they write into. The job stays in the map
// as Failed, which ends StepFolder's loop and lets the next Start replace it.
void BundleDownloads::Fail(DownloadJob& job, std::string error, bool dropCachedCopy) {
    job.in.close();
    job.out.close();
    job.state = BundleState::Failed;
    job.error = std::move(error);
    std::error_code ec;
    if (!job.partial.empty()) std::filesystem::remove_all(job.partial, ec);
    if (dropCachedCopy && !job.final.empty()) std::filesystem::remove_all(job.final, ec);
    log::Warning("content download failed: {}", job.error);
}

// The size is compared first and the digest only when the sizes agree. A missing expectation
// counts as a difference, not as a match. Digests are compared as exact text, which relies on the
// catalogue having lowercased the listed one.
std::string BundleDownloads::Mismatch(const DownloadJob& job, const DownloadJob::File& file, std::uint64_t size,
                                      const std::string& sha256) {
    const std::string where = "bundle \"" + job.label + "\": " + file.relative + " does not match " + ContentCatalog::kFileName +
                              " entries/" + file.key + " field ";
    if (!file.expectedSize || *file.expectedSize != size)
        return where + "\"size\": " + std::to_string(size) + " bytes arrived, " +
               (file.expectedSize ? std::to_string(*file.expectedSize) + " are listed" : std::string("none is listed"));
    if (file.expectedSha256.empty() || file.expectedSha256 != sha256)
        return where + "\"sha256\": " + sha256 + " arrived, " +
               (file.expectedSha256.empty() ? std::string("none is listed") : file.expectedSha256 + " is listed");
    return {};
}

// Dropping the finished job also forgets an earlier failure, so State returns to None. Having no
// cache folder, or no copy in it, counts as success.
bool BundleDownloads::Clear(const RemoteBundle& bundle) {
    auto it = jobs.find(bundle.label);
    if (it != jobs.end() && !it->second->Finished()) return false;
    if (it != jobs.end()) jobs.erase(it);
    if (cacheFolder.empty()) return true;
    std::error_code ec;
    std::filesystem::remove_all(BundleFolder(bundle.label), ec);
    return !ec;
}

}  // namespace engine
