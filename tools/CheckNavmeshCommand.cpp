// check-navmesh: what the editor shows of each NavmeshChecker, as a report: whether the navigation mesh
// (any area) lies within 0.1 of the object, and where the marker would be drawn.
#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "game/GameModule.h"
#include "game/characters/LevelAuthoringComponents.h"
#include "tools/AuthoringCommands.h"
#include "tools/ToolOptions.h"

#include <fmt/format.h>

#include <ostream>

namespace Dorvane::Tools {

// Returns 2 for bad options, 1 when the scene does not load, and 0 otherwise, even when checkers
// are off the mesh. A caller that wants that result has to read the report.
int RunCheckNavmesh(CommandContext& context) {
    auto options = ToolOptions::Parse(context.args, {"content", "scene"}, context.err);
    if (!options) return 2;
    if (!options->Has("scene")) {
        context.err << "check-navmesh needs --scene\n";
        return 2;
    }
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::EngineConfig config;
    config.contentDir = options->ContentFolder();
    config.inMemoryPrefs = true;
    config.recordingServices = true;
    engine::Engine engine(config);
    const std::string key = options->Get("scene");
    // A scene that cannot load ends in a message with its key and exit code 1, not in an uncaught
    // exception.
    try {
        engine::Assets(engine.GetWorld()).LoadScene(key);
    } catch (const std::exception& error) {
        context.err << key << ": " << error.what() << "\n";
        return 1;
    }
    // This has to come after the load and before the sampling below, which would otherwise find no
    // meshes to test against.
    engine.Frame(1.0 / 60.0);  // the surfaces load or bake their meshes
    const engine::NavWorld& navigation = engine::NavigationSystem::Install(engine.GetWorld()).Navigation();
    int on = 0, all = 0;
    for (const Utilities::NavmeshChecker* checker : engine.GetWorld().FindObjectsOfType<Utilities::NavmeshChecker>()) {
        ++all;
        const engine::Vec3 at = checker->GetObject().GetTransform().Position();
        // A hit carries the nearest mesh point, which is printed as the marker's place. A miss has
        // no such point, so the object's own position is printed there instead.
        const auto hit = navigation.SamplePosition(at, Utilities::NavmeshChecker::kReach);
        context.out << key << ": " << checker->GetObject().Path() << ": ";
        if (hit) {
            ++on;
            context.out << fmt::format("on the navigation mesh: marker (radius {}) at ({:.3f}, {:.3f}, {:.3f})\n",
                                       Utilities::NavmeshChecker::kMarkerRadius, hit->position.x, hit->position.y, hit->position.z);
        } else {
            context.out << fmt::format("off the navigation mesh: none within {} of ({:.3f}, {:.3f}, {:.3f})\n", Utilities::NavmeshChecker::kReach,
                                       at.x, at.y, at.z);
        }
    }
    // A scene without checkers reports 0 of 0 and still succeeds.
    context.out << on << " of " << all << " checker(s) on the navigation mesh\n";
    return 0;
}

}  // namespace Dorvane::Tools
