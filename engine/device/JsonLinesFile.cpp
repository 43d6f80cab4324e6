/*
 * Keeps a running byte count beside the open stream, so Append can decide on rotation without
 * asking the file system each time. A failed open or write is counted in `dropped`, not thrown.
 */
#include "engine/device/JsonLinesFile.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine::device {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::uintmax_t limit) : path(std::move(file)), maxBytes(limit) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    bytes = std::filesystem::file_size(path, ec);
    // On failure file_size returns an error value, not a size; a file that does not exist yet must
    // count as empty.
    if (ec) bytes = 0;
    out.open(path, std::ios::app | std::ios::binary);
    if (!out) log::Error("analytics: cannot open {} for appending; its events are dropped", path.string());
}

void JsonLinesFile::Append(const nlohmann::ordered_json& object) {
    if (!out) {
        ++dropped;
        return;
    }
    // Invalid UTF-8 in a caller's string is replaced rather than throwing, so the line stays valid JSON.
    const std::string line = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    // With a limit of 100 and 90 bytes present, a 20-byte line makes 110 and rotates, while a
    // 10-byte line still fits. An empty file is not rotated, so a line longer than the limit is
    // written whole.
    if (bytes > 0 && bytes + line.size() > maxBytes) Rotate();
    if (!out) {
        ++dropped;
        return;
    }
    out << line;
    out.flush();
    if (!out) {
        ++dropped;
        log::Error("analytics: writing {} failed", path.string());
        // Without this the check at the top would drop every later line after one failed write.
        out.clear();
        return;
    }
    ++written;
    bytes += line.size();
}

void JsonLinesFile::Rotate() {
    out.close();
    std::filesystem::path previous = path;
    previous += ".1";
    std::error_code ec;
    std::filesystem::rename(path, previous, ec);
    if (ec) log::Warning("analytics: cannot rotate {}: {}; starting it afresh", path.string(), ec.message());
    out.open(path, std::ios::trunc | std::ios::binary);
    if (!out) log::Error("analytics: cannot reopen {} after rotating it; its events are dropped", path.string());
    bytes = 0;
    ++rotations;
}

}  // namespace engine::device
