#pragma once
// The asset system's pending work; shared by its source files only.
#include "engine/assets/AssetSystem.h"
#include "engine/core/Ref.h"

namespace engine {

struct AssetSystem::Operation {
    enum class Kind { Load, Group, Instantiate, Unload, Download, ClearCache };
    Kind kind = Kind::Load;
    std::shared_ptr<detail::AsyncOperationState> state;
    std::vector<std::string> keys;        // loads: the keys; cache clears: the bundle labels
    const TypeInfo* expected = nullptr;   // typed loads: what the result must be
    ItemHandler perItem;
    Placement placement;
    Ref<SceneObject> parent;              // instantiation: the parent, checked when it is used
    int sceneHandle = -1;
    std::vector<std::shared_ptr<DownloadJob>> jobs;
    std::string failure;                  // known when started; reported once the latency has passed
    int frames = 0;
    double seconds = 0.0;
    bool finished = false;
};

struct AssetSystem::SceneLoad {
    std::shared_ptr<detail::SceneLoadState> state;
    std::optional<Address> address;
    std::string failure;
    Json root;
    bool read = false;
    int frames = 0;
    double seconds = 0.0;
};

// Scene name of a scene file: "scenes/MainMenu.scene.json" → "MainMenu".
std::string SceneNameOfFile(const std::string& file);
// A name the folder fallbacks may use: no separators, no "..".
bool IsPlainName(const std::string& name);

}  // namespace engine
