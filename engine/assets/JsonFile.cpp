/*
 * Turns a content file into parsed JSON, raising a ContentError that carries the display name when
 * a step fails. Two path helpers go with it: one shortens a path for messages, the other judges
 * from its text alone whether a path written in content stays below its base folder.
 */
#include "engine/assets/JsonFile.h"

#include <fstream>
#include <system_error>

namespace engine {

Json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(displayName, "", "", "file not found");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ContentError(displayName, "", "", "cannot be read: " + ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxContentFileBytes) throw ContentError(displayName, "", "", "file is larger than the content limit");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "", "cannot be opened");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Fewer bytes than the size taken above would leave zero padding at the end of the text.
    if (in.gcount() != static_cast<std::streamsize>(text.size())) throw ContentError(displayName, "", "", "cannot be read to its end");
    try {
        return Json::parse(text.data(), text.data() + text.size());
    } catch (const Json::exception& e) {
        throw ContentError(displayName, "", "", std::string("not valid JSON: ") + e.what());
    }
}

std::string DisplayPath(const std::filesystem::path& path, const std::filesystem::path& base) {
    std::error_code ec;
    const auto absolutePath = std::filesystem::weakly_canonical(path, ec);
    const auto absoluteBase = std::filesystem::weakly_canonical(base, ec);
    if (!ec) {
        const auto relative = absolutePath.lexically_relative(absoluteBase);
        // With base /game/content, /game/content/a/b.json gives a/b.json, while /game/x.json gives
        // ../x.json and falls through to the path as given.
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return path.generic_string();
}

bool IsContainedRelativePath(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // A trailing slash fails too: "a/" splits into "a" and an empty part.
    for (const auto& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace engine
