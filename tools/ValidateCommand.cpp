// dorvane-tools validate: loads every catalogue entry, scene, template and data asset of the content pack
// in a scratch world with every game type known, runs the checks the game runs as it loads its data and
// what makes a mission impossible to finish, and lists each problem with file, object path and field.
#include "engine/app/Engine.h"
#include "engine/assets/ValidateContent.h"
#include "game/GameModule.h"
#include "game/flow/MissionChecks.h"
#include "tools/ToolCommands.h"
#include "tools/ToolOptions.h"

#include <ostream>

namespace Dorvane::Tools {

int RunValidate(CommandContext& context) {
    auto options = ToolOptions::Parse(context.args, {"content"}, context.err);
    if (!options) return 2;
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    const auto errors = engine::ValidateContent(options->ContentFolder(), {CheckMissions});
    for (const auto& error : errors) context.err << error.what() << "\n";
    if (!errors.empty()) {
        context.err << errors.size() << " problem(s) in " << options->ContentFolder().string() << "\n";
        return 1;
    }
    context.out << "content is valid: " << options->ContentFolder().string() << "\n";
    return 0;
}

}  // namespace Dorvane::Tools
