/*
 * Gives the import and export commands their file access: a content folder opened through a
 * private asset system, plain text and JSON reading, and a grouped write that rolls back. A
 * ContentFolder owns a world whose asset system indexes the folder and keeps its cache in a
 * scratch folder that goes away with the object. Lookups and loads go through that index.
 * WriteFilesTogether takes its write and rename steps from one process-wide FileOperations, which
 * ScopedFileOperations swaps for as long as it lives.
 */
#include "tools/ContentFiles.h"

#include "engine/assets/JsonFile.h"
#include "game/progression/RegisterProgressionTypes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace Dorvane::Tools {

ContentFolder::ContentFolder(std::filesystem::path folder) : root(std::move(folder)) {
    RegisterProgressionTypes();
    // The process id keeps two tools running at once out of each other's cache.
    scratch = std::filesystem::temp_directory_path() / ("dorvane-tools-" + std::to_string(getpid()));
    engine::AssetSettings settings;
    settings.contentFolder = root;
    settings.cacheFolder = scratch / "cache";
    settings.runEnableHooks = false;
    settings.bundlesFromSource = true;
    world = std::make_unique<engine::World>();
    // The world owns the asset system; this pointer is valid only while the world lives.
    assets = &world->AddSystem<engine::AssetSystem>(*world, settings);
}

ContentFolder::~ContentFolder() {
    // The world goes first, so that the asset system is gone before its cache folder is deleted.
    // The error code overload keeps a failed delete from throwing out of the destructor.
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

std::string ContentFolder::Display(const std::filesystem::path& path) const { return engine::DisplayPath(path, root); }

std::vector<std::string> ContentFolder::AssetIdsOfType(const std::string& typeName) const {
    std::vector<std::string> ids;
    for (const auto& [id, file] : assets->AssetFiles()) {
        try {
            const engine::Json json = engine::ReadJsonFile(file, Display(file));
            if (json.is_object() && json.value("$type", std::string()) == typeName) ids.push_back(id);
        } catch (const engine::ContentError&) {
            // Reported when the asset is loaded.
        }
    }
    return ids;
}

// The pointer leads into the asset system's own index, so it must not outlive this ContentFolder.
const std::filesystem::path* ContentFolder::AssetFile(const std::string& id) const {
    const auto it = assets->AssetFiles().find(id);
    return it == assets->AssetFiles().end() ? nullptr : &it->second;
}

engine::DataAsset* ContentFolder::LoadAsset(const std::string& id, std::string& error) {
    // Load dereferences AssetFile(id) when the type is wrong, and this check is what makes that
    // pointer non-null there.
    if (!AssetFile(id)) {
        error = "no data asset \"" + id + "\" under assets/";
        return nullptr;
    }
    try {
        return &assets->LoadAssetChecked(id);
    } catch (const engine::ContentError& e) {
        error = e.what();
        return nullptr;
    }
}

// An unreadable file gives a null value and malformed text a discarded one. Neither throws, so the
// caller has to test the result.
OrderedJson ReadOrderedJson(const std::filesystem::path& file) {
    std::string text;
    if (!ReadTextFile(file, text)) return OrderedJson();
    return OrderedJson::parse(text, nullptr, false);
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file counts as read and gives an empty text.
    return !in.bad();
}

namespace {

FileOperations& CurrentFileOperations() {
    static FileOperations operations = RealFileOperations();
    return operations;
}

// The suffix goes after the whole name: X.json becomes X.json.importing in the same folder, so the
// later rename stays within one file system.
std::filesystem::path Beside(const std::filesystem::path& target, const char* suffix) {
    std::filesystem::path path = target;
    path += suffix;
    return path;
}

// A second name for the target's current contents; the target itself stays in place.
bool KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) {
    std::error_code ec;
    // A backup left by an earlier run has to go first, because a hard link cannot be created over
    // an existing name.
    std::filesystem::remove(backup, ec);
    std::filesystem::create_hard_link(target, backup, ec);
    if (!ec) return true;
    // Reached where the file system refuses hard links; a plain copy serves as well.
    return std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

FileOperations RealFileOperations() {
    FileOperations operations;
    operations.write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk shows in the stream state before it is
        // returned.
        out.close();
        return static_cast<bool>(out);
    };
    operations.rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code ec;
        std::filesystem::rename(from, to, ec);
        return ec;
    };
    return operations;
}

// The old operations are moved out before the new ones go in, and the destructor puts them back.
// Nested scopes must therefore end in reverse order.
ScopedFileOperations::ScopedFileOperations(FileOperations operations) : previous(std::move(CurrentFileOperations())) {
    CurrentFileOperations() = std::move(operations);
}

ScopedFileOperations::~ScopedFileOperations() { CurrentFileOperations() = std::move(previous); }

// The error must be empty on entry, because the second loop reads it as its failure flag.
bool WriteFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files, std::string& error) {
    const FileOperations& ops = CurrentFileOperations();
    std::vector<std::filesystem::path> temps;
    struct Replaced {
        std::filesystem::path target, backup;
        bool hadOriginal;
    };
    std::vector<Replaced> replaced;
    std::vector<std::filesystem::path> backups;
    const auto discard = [&] {
        std::error_code ec;
        for (const auto& temp : temps) std::filesystem::remove(temp, ec);
        for (const auto& backup : backups) std::filesystem::remove(backup, ec);
    };
    for (const auto& [target, text] : files) {
        const std::filesystem::path temp = Beside(target, ".importing");
        temps.push_back(temp);
        if (!ops.write(temp, text)) {
            error = "cannot write " + temp.string() + "; nothing was changed";
            discard();
            return false;
        }
    }
    // Targets are touched only once every temporary is written. If the third of three renames
    // fails, the second target is restored, then the first; the third was never changed, so its
    // backup and temporary are just discarded.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path& target = files[i].first;
        const std::filesystem::path backup = Beside(target, ".replaced");
        std::error_code ec;
        const bool hadOriginal = std::filesystem::exists(target, ec);
        if (hadOriginal) {
            if (!KeepBackup(target, backup)) {
                error = "cannot keep a copy of " + target.string() + " before replacing it";
            } else {
                backups.push_back(backup);
            }
        }
        if (error.empty()) {
            if (const std::error_code renameError = ops.rename(temps[i], target))
                error = "cannot replace " + target.string() + ": " + renameError.message();
        }
        if (!error.empty()) {
            // Put back what was already replaced, newest first.
            std::vector<std::string> lost;
            for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
                std::error_code restoreError;
                // A target that did not exist before is deleted again, since there is no old text
                // to rename back.
                if (it->hadOriginal) restoreError = ops.rename(it->backup, it->target);
                else std::filesystem::remove(it->target, restoreError);
                if (restoreError) lost.push_back(it->target.string() + " (its old text is in " + it->backup.string() + ")");
                else std::erase(backups, it->backup);
            }
            if (lost.empty()) error += "; nothing was changed";
            else {
                error += "; could not restore";
                for (const std::string& file : lost) error += " " + file;
                // A backup may now be the only copy of the old text, so it is taken off the list
                // before discard deletes what is listed.
                for (const auto& keep : replaced) std::erase(backups, keep.backup);
            }
            discard();
            return false;
        }
        replaced.push_back({target, backup, hadOriginal});
    }
    // After success the temporaries are already renamed away, so this removes the backups.
    discard();
    return true;
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A missing folder sets the error code and the loop ends before its first step.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string AssetFileText(const OrderedJson& json) { return json.dump(2) + "\n"; }

// The shortest text that reads back as the same float is parsed again as a double, so no widening
// digits reach the file.
double AuthoredNumber(float value) { return std::strtod(fmt::format("{}", value).c_str(), nullptr); }

}  // namespace Dorvane::Tools
