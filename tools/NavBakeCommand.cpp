// dorvane-tools bake-navmesh: loads each scene of the pack (or the one named) the way the game loads it and
// writes the navigation mesh of every surface with a baked file, stamped with the geometry it was baked
// from, so missions load it instead of baking. Run it whenever a level's walkable geometry changes: the
// game reports a stale or missing bake and bakes at load instead.
#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/GameModule.h"
#include "tools/BalancingCommands.h"
#include "tools/ToolCommands.h"
#include "tools/ToolOptions.h"

#include <ostream>
#include <string>
#include <vector>

namespace Dorvane::Tools {

int RunBakeNavMesh(CommandContext& context) {
    auto options = ToolOptions::Parse(context.args, {"content", "scene"}, context.err);
    if (!options) return 2;
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::EngineConfig config;
    config.contentDir = options->ContentFolder();
    config.inMemoryPrefs = true;
    config.recordingServices = true;
    engine::Engine engine(config);
    engine::AssetSystem& assets = engine::Assets(engine.GetWorld());

    std::vector<std::string> scenes;
    if (options->Has("scene")) {
        scenes.push_back(options->Get("scene"));
        const engine::CatalogEntry* entry = assets.Catalog().Find(scenes.front());
        if (!entry || entry->kind != engine::ContentKind::Scene) {
            context.err << "\"" << scenes.front() << "\" is not a scene of the catalogue\n";
            return 1;
        }
    } else {
        for (const engine::CatalogEntry& entry : assets.Catalog().Entries())
            if (entry.kind == engine::ContentKind::Scene && entry.bundle.empty()) scenes.push_back(entry.key);
    }

    int written = 0, failed = 0;
    for (const std::string& key : scenes) {
        try {
            assets.LoadScene(key);
        } catch (const std::exception& error) {
            context.err << key << ": " << error.what() << "\n";
            ++failed;
            continue;
        }
        for (engine::NavMeshSurface* surface : engine.GetWorld().FindObjectsOfType<engine::NavMeshSurface>(true)) {
            if (surface->m_BakedFile.empty()) continue;
            if (engine::NavResult result = surface->SaveBake(); !result) {
                context.err << key << ": " << result.error << "\n";
                ++failed;
            } else {
                context.out << key << ": " << surface->GetObject().Path() << " -> " << surface->m_BakedFile << "\n";
                ++written;
            }
        }
    }
    if (failed > 0) {
        context.err << failed << " bake(s) failed; " << written << " written\n";
        return 1;
    }
    context.out << written << " navigation mesh(es) written\n";
    return 0;
}

}  // namespace Dorvane::Tools
