// copy-character: what a finished enemy has, onto a new body (CopyAiCharacter.h has the rules). The
// source may sit in another scene or template (--from); only the destination's file is written.
#include "tools/AuthoringCommands.h"
#include "tools/CopyAiCharacter.h"
#include "tools/ToolOptions.h"

#include <ostream>

namespace Dorvane::Tools {

// Returns 2 when the command line cannot be used, 1 when a file or object cannot, and otherwise
// whatever Commit returns.
int RunCopyCharacter(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "file", "from", "source", "destination"}, context.err, {"dry-run"});
    if (!options) return 2;
    if (!options->Has("file") || !options->Has("source") || !options->Has("destination")) {
        context.err << "copy-character needs --file, --source and --destination\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto destinationFile = AuthoredFile::Open(options->ContentFolder(), options->Get("file"), error);
    if (!destinationFile) {
        context.err << error << "\n";
        return 1;
    }
    std::optional<AuthoredFile> otherFile;
    // The same name in both options reuses the document already open. An empty otherFile then
    // stands for "one shared file" in the rest of the function.
    if (options->Has("from") && options->Get("from") != options->Get("file")) {
        otherFile = AuthoredFile::Open(options->ContentFolder(), options->Get("from"), error);
        if (!otherFile) {
            context.err << error << "\n";
            return 1;
        }
    }
    AuthoredFile& sourceFile = otherFile ? *otherFile : *destinationFile;
    const auto source = sourceFile.Find(options->Get("source"));
    const auto destination = destinationFile->Find(options->Get("destination"));
    if (!source || !destination) {
        context.err << (source ? destinationFile->Display() + ": " + options->Get("destination") : sourceFile.Display() + ": " + options->Get("source"))
                    << ": no such object (an id or a path)\n";
        return 1;
    }
    // Only nodes of one document can hold each other, so two files need no such check.
    if (!otherFile) {
        // Compares node addresses, not names, and counts a node as within itself. With source
        // Enemies/A and destination Enemies/A/Body, the node of A is in the chain of Body, so the
        // copy is refused; the second call catches the reverse nesting.
        auto within = [](const AuthoredFile::Node& inner, const AuthoredFile::Node& outer) {
            if (inner.json == outer.json) return true;
            for (const OrderedJson* up : inner.chain)
                if (up == outer.json) return true;
            return false;
        };
        if (within(*source, *destination) || within(*destination, *source)) {
            context.err << destinationFile->Display() << ": " << source->path << " and " << destination->path
                        << ": one character holds the other; nothing copied\n";
            return 1;
        }
    }
    CopyAiCharacter copier(sourceFile, *source, *destinationFile, *destination, context.out);
    // Skipped fields only raise the warning count: a run with 3 warnings still goes on to Commit,
    // and the exit code does not show them.
    copier.MatchAll();
    context.out << copier.Receivers().size() << " damage receiver(s) matched, " << copier.Warnings() << " warning(s)\n";
    return destinationFile->Commit(options->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
