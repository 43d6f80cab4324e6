// clone-ragdoll: a character's RagdollCloner builds its ragdoll from the source rig it names (RagdollClone.h
// has the rules); the set-up and the match run together and may run again after edits.
#include "tools/AuthoringCommands.h"
#include "tools/RagdollClone.h"
#include "tools/ToolOptions.h"

#include <ostream>

namespace Dorvane::Tools {

int RunCloneRagdoll(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "file", "cloner"}, context.err, {"dry-run"});
    if (!options) return 2;
    if (!options->Has("file") || !options->Has("cloner")) {
        context.err << "clone-ragdoll needs --file and --cloner\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto file = AuthoredFile::Open(options->ContentFolder(), options->Get("file"), error);
    if (!file) {
        context.err << error << "\n";
        return 1;
    }
    const auto cloner = file->Find(options->Get("cloner"));
    OrderedJson* component = nullptr;
    if (cloner)
        if (auto it = cloner->json->find("components"); it != cloner->json->end() && it->is_array())
            for (auto& c : *it)
                if (!component && c.is_object() && c.value("$type", std::string()) == "RagdollCloner") component = &c;
    if (!component) {
        context.err << file->Display() << ": " << options->Get("cloner") << ": no object with a RagdollCloner\n";
        return 1;
    }
    RagdollClone clone(*file, *cloner, *component, context.out);
    if (!clone.SetUp()) return 1;
    clone.Match();
    context.out << clone.Pairs().size() << " bone(s) paired, " << clone.Unmatched().size() << " source body(ies) without a bone\n";
    return file->Commit(options->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
