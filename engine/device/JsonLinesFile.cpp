#include "engine/device/JsonLinesFile.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine::device {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : path(std::move(file)) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    out.open(path, std::ios::app | std::ios::binary);
    if (!out) log::Error("analytics: cannot open {} for appending; its events are dropped", path.string());
}

void JsonLinesFile::Append(const nlohmann::ordered_json& object) {
    if (!out) {
        ++dropped;
        return;
    }
    // Invalid UTF-8 in a caller's string is replaced rather than throwing, so the line stays valid JSON.
    out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        ++dropped;
        log::Error("analytics: writing {} failed", path.string());
        out.clear();
        return;
    }
    ++written;
}

}  // namespace engine::device
