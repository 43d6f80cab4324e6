/*
 * Adds a file to the in-memory notifications: the constructor loads the saved state, and each
 * StateChanged call writes the whole state back. Load collects problems instead of throwing, and
 * any problem leads through ReplaceBroken to a backup and a fresh save.
 */
#include "engine/device/DesktopNotifications.h"

#include "engine/base/Log.h"
#include "engine/device/NotificationsJson.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace engine::device {

DesktopNotifications::DesktopNotifications(std::filesystem::path path, NotificationPermission answer)
    : file(std::move(path)), promptAnswer(answer) {
    Load();
}

void DesktopNotifications::Load() {
    std::error_code ec;
    // A first start has no file; the state keeps its defaults and nothing is written until it
    // changes.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The false argument makes bad input return a discarded value instead of throwing. An empty
    // file is discarded too.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<std::string> errors;
    if (!in || doc.is_discarded()) {
        errors.push_back(file.string() + ": not valid JSON");
        state = NotificationState{};
    } else {
        FromJson(doc, file.string(), state, errors);
    }
    if (!errors.empty()) ReplaceBroken(errors);
}

void DesktopNotifications::ReplaceBroken(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) log::Error("notifications: {}", e);
    std::filesystem::path backup = file;
    backup += ".broken";
    std::error_code ec;
    // Must come before Save, which puts the new state in the old file's place. An earlier backup
    // is overwritten.
    std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing, ec);
    log::Error("notifications: {} replaced ({} scheduled kept); the old file is at {}", file.string(),
               state.scheduled.size(), ec ? std::string("(could not be copied)") : backup.string());
    Save();
}

void DesktopNotifications::Save() {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Text that is not valid UTF-8 gets replacement characters, where dump would otherwise
        // throw.
        out << ToJson(state).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) {
            log::Error("notifications: cannot write {}", temp.string());
            // Returning before the rename leaves the previous file in place.
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) log::Error("notifications: cannot replace {}: {}", file.string(), ec.message());
}

}  // namespace engine::device
