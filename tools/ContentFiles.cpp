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
    scratch = std::filesystem::temp_directory_path() / ("dorvane-tools-" + std::to_string(getpid()));
    engine::AssetSettings settings;
    settings.contentFolder = root;
    settings.cacheFolder = scratch / "cache";
    settings.runEnableHooks = false;
    settings.bundlesFromSource = true;
    world = std::make_unique<engine::World>();
    assets = &world->AddSystem<engine::AssetSystem>(*world, settings);
}

ContentFolder::~ContentFolder() {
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

const std::filesystem::path* ContentFolder::AssetFile(const std::string& id) const {
    const auto it = assets->AssetFiles().find(id);
    return it == assets->AssetFiles().end() ? nullptr : &it->second;
}

engine::DataAsset* ContentFolder::LoadAsset(const std::string& id, std::string& error) {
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
    return !in.bad();
}

bool WriteFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files, std::string& error) {
    std::vector<std::filesystem::path> written;
    const auto discard = [&written] {
        std::error_code ec;
        for (const auto& temp : written) std::filesystem::remove(temp, ec);
    };
    for (const auto& [target, text] : files) {
        std::filesystem::path temp = target;
        temp += ".importing";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write " + temp.string();
            discard();
            return false;
        }
        written.push_back(temp);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(written[i], files[i].first, ec);
        if (ec) {
            error = "cannot replace " + files[i].first.string() + ": " + ec.message();
            discard();
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string AssetFileText(const OrderedJson& json) { return json.dump(2) + "\n"; }

double AuthoredNumber(float value) { return std::strtod(fmt::format("{}", value).c_str(), nullptr); }

}  // namespace Dorvane::Tools
