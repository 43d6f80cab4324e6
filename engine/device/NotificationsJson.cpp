/*
 * Converts a NotificationState to JSON and back, using the same ToString names in both directions.
 * On reading, FromJson walks the document and passes each array entry to ReadChannel or
 * ReadScheduled, which fetch their fields through a shared Reader that checks types and collects
 * errors. An empty optional from these helpers means that a problem has already been reported, so
 * callers just skip the entry. Channels are read before notifications, because a notification is
 * kept only if its channel was.
 */
#include "engine/device/NotificationsJson.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace engine::device {

namespace {

using Json = nlohmann::json;

// Well inside a 32-bit int, so the narrowing in Int and the highest id plus one in FromJson cannot
// overflow.
constexpr NotificationId kMaxId = 1000000000;

// Builds the field path for an error: "channels[0]" and "id" give "channels[0].id", and an empty
// path, used for top-level fields, gives just the key.
std::string Join(const std::string& path, const char* key) { return path.empty() ? std::string(key) : path + "." + key; }

// Typed access to the fields of a JSON object, with each problem added to the caller's list. It
// keeps references to the file name and the list, so both must outlive it.
class Reader {
public:
    Reader(const std::string& fileName, std::vector<std::string>& errors) : file(fileName), out(errors) {}

    void Error(const std::string& field, const std::string& problem) { out.push_back(file + ": " + field + ": " + problem); }

    // An optional key that is absent gives an empty string, not an empty optional, so the caller
    // can tell "not given" from "wrong". A key holding null is present and is reported as a wrong
    // type.
    std::optional<std::string> String(const Json& object, const char* key, const std::string& path, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(Join(path, key), "missing");
            return required ? std::nullopt : std::optional<std::string>(std::string{});
        }
        if (!it->is_string()) {
            Error(Join(path, key), std::string("expected a string, got ") + it->type_name());
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // Follows the same scheme as String, with 0 for an absent optional key.
    std::optional<int> Int(const Json& object, const char* key, const std::string& path, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(Join(path, key), "missing");
            return required ? std::nullopt : std::optional<int>(0);
        }
        // The range is tested as long long before the value is narrowed to int. Fractions fail
        // even when whole, so 3.0 is refused, as is 2000000000, which is past kMaxId.
        if (!it->is_number_integer() || it->get<long long>() < -kMaxId || it->get<long long>() > kMaxId) {
            Error(Join(path, key), "expected a whole number, got " + it->dump());
            return std::nullopt;
        }
        return it->get<int>();
    }

private:
    const std::string& file;
    std::vector<std::string>& out;
};

// Finds the value whose ToString text equals `text`, case included. Only the listed values are
// tried, so a new enum value must be added to the caller's list as well, or files that contain it
// are refused.
template <typename E>
std::optional<E> Enum(const std::string& text, std::initializer_list<E> values) {
    for (E v : values)
        if (text == ToString(v)) return v;
    return std::nullopt;
}

std::optional<NotificationChannel> ReadChannel(Reader& r, const Json& j, const std::string& path) {
    if (!j.is_object()) {
        r.Error(path, "expected an object");
        return std::nullopt;
    }
    // All four fields are read before any is tested, so one pass reports every field of the wrong
    // type.
    auto id = r.String(j, "id", path, true);
    auto name = r.String(j, "name", path, false);
    auto description = r.String(j, "description", path, false);
    auto importanceText = r.String(j, "importance", path, false);
    if (!id || !name || !description || !importanceText) return std::nullopt;
    if (id->empty()) {
        r.Error(path + ".id", "empty");
        return std::nullopt;
    }
    NotificationChannel channel{*id, *name, *description, NotificationImportance::Default};
    // Empty text, which is also what an absent key gives, leaves the importance at Default.
    if (!importanceText->empty()) {
        auto importance = Enum(*importanceText, {NotificationImportance::Low, NotificationImportance::Default,
                                                 NotificationImportance::High});
        if (!importance) {
            r.Error(path + ".importance", "unknown value '" + *importanceText + "'");
            return std::nullopt;
        }
        channel.importance = *importance;
    }
    return channel;
}

// Builds one notification in stages: the plain fields, then the times, then the same range checks
// that Schedule applies. The first stage with a problem drops the entry. Whether the id is unique
// and the channel registered is left to FromJson, which has the lists to compare with.
std::optional<ScheduledNotification> ReadScheduled(Reader& r, const Json& j, const std::string& path) {
    if (!j.is_object()) {
        r.Error(path, "expected an object");
        return std::nullopt;
    }
    ScheduledNotification s;
    auto id = r.Int(j, "id", path, true);
    auto channel = r.String(j, "channelId", path, true);
    auto title = r.String(j, "title", path, false);
    auto text = r.String(j, "text", path, false);
    if (!id || !channel || !title || !text) return std::nullopt;
    if (*id < 1) {
        r.Error(path + ".id", "must be 1 or more");
        return std::nullopt;
    }
    s.id = *id;
    s.request.channelId = *channel;
    s.request.title = *title;
    s.request.text = *text;

    const auto fire = j.find("fireTime");
    const auto repeat = j.find("repeat");
    // fireTime is required, while repeat may be left out, which keeps all its parts at 0, a single
    // delivery.
    if (fire == j.end() || !fire->is_object()) {
        r.Error(path + ".fireTime", "expected an object of hour, minute and second");
        return std::nullopt;
    }
    if (repeat != j.end() && !repeat->is_object()) {
        r.Error(path + ".repeat", "expected an object of days, hours and minutes");
        return std::nullopt;
    }
    // Only the hour is required: { "hour": 9 } means 09:00:00.
    auto hour = r.Int(*fire, "hour", path + ".fireTime", true);
    auto minute = r.Int(*fire, "minute", path + ".fireTime", false);
    auto second = r.Int(*fire, "second", path + ".fireTime", false);
    if (!hour || !minute || !second) return std::nullopt;
    s.request.fireTime = TimeOfDay{*hour, *minute, *second};
    if (const auto offset = j.find("daysFromToday"); offset != j.end()) {
        if (!offset->is_number_integer() || offset->get<int>() < 0) {
            r.Error(path + ".daysFromToday", "expected a whole number of days, 0 or more");
            return std::nullopt;
        }
        s.request.daysFromToday = offset->get<int>();
    }
    if (repeat != j.end()) {
        auto days = r.Int(*repeat, "days", path + ".repeat", false);
        auto hours = r.Int(*repeat, "hours", path + ".repeat", false);
        auto minutes = r.Int(*repeat, "minutes", path + ".repeat", false);
        if (!days || !hours || !minutes) return std::nullopt;
        s.request.repeat = RepeatInterval{*days, *hours, *minutes};
    }
    // The text is cut at its first colon to put the entry's path before the field. In
    // scheduled[0], "fireTime.hour: 25 is outside 0..23" is reported at
    // "scheduled[0].fireTime.hour" with the problem "25 is outside 0..23"; the 2 skips the colon
    // and the space.
    if (std::string problem = NotificationProblem(s.request); !problem.empty()) {
        r.Error(path + "." + problem.substr(0, problem.find(':')), problem.substr(problem.find(':') + 2));
        return std::nullopt;
    }
    return s;
}

}  // namespace

// ordered_json keeps the keys in the order they are added here, so the saved document has a stable
// layout.
nlohmann::ordered_json ToJson(const NotificationState& state) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["permission"] = ToString(state.permission);
    doc["nextId"] = state.nextId;
    doc["channels"] = nlohmann::ordered_json::array();
    for (const NotificationChannel& c : state.channels)
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", ToString(c.importance)}});
    doc["scheduled"] = nlohmann::ordered_json::array();
    for (const ScheduledNotification& s : state.scheduled) {
        const NotificationRequest& r = s.request;
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["id"] = s.id;
        entry["channelId"] = r.channelId;
        entry["title"] = r.title;
        entry["text"] = r.text;
        entry["fireTime"] = {{"hour", r.fireTime.hour}, {"minute", r.fireTime.minute}, {"second", r.fireTime.second}};
        // Left out when 0, the value that reading assumes for an absent key.
        if (r.daysFromToday != 0) entry["daysFromToday"] = r.daysFromToday;
        entry["repeat"] = {{"days", r.repeat.days}, {"hours", r.repeat.hours}, {"minutes", r.repeat.minutes}};
        doc["scheduled"].push_back(std::move(entry));
    }
    return doc;
}

// The state is reset first, so nothing from before the call survives, even when false is returned.
// Only a document that is not an object gives false; other problems cost a field or an entry.
// `errors` is added to, not cleared.
bool FromJson(const nlohmann::json& doc, const std::string& fileName, NotificationState& state,
              std::vector<std::string>& errors) {
    Reader r(fileName, errors);
    state = NotificationState{};
    if (!doc.is_object()) {
        r.Error("(document)", std::string("expected a JSON object, got ") + doc.type_name());
        return false;
    }
    // An absent, empty or unknown permission leaves NotDetermined, so the user can be asked again.
    if (auto p = r.String(doc, "permission", "", false); p && !p->empty()) {
        auto permission = Enum(*p, {NotificationPermission::NotDetermined, NotificationPermission::Granted,
                                    NotificationPermission::Denied, NotificationPermission::DeniedPermanently});
        if (permission)
            state.permission = *permission;
        else
            r.Error("permission", "unknown value '" + *p + "'");
    }

    if (auto it = doc.find("channels"); it != doc.end()) {
        if (!it->is_array()) {
            r.Error("channels", "expected an array");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const std::string path = "channels[" + std::to_string(i) + "]";
                auto channel = ReadChannel(r, (*it)[i], path);
                if (!channel) continue;
                // The first entry with an id wins, and a later one is reported and dropped. Only
                // accepted entries count, so a broken channel does not block a good one with the
                // same id.
                const bool dup = std::any_of(state.channels.begin(), state.channels.end(),
                                             [&](const NotificationChannel& c) { return c.id == channel->id; });
                if (dup)
                    r.Error(path + ".id", "'" + channel->id + "' appears twice");
                else
                    state.channels.push_back(*channel);
            }
        }
    }

    if (auto it = doc.find("scheduled"); it != doc.end()) {
        if (!it->is_array()) {
            r.Error("scheduled", "expected an array");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const std::string path = "scheduled[" + std::to_string(i) + "]";
                auto s = ReadScheduled(r, (*it)[i], path);
                if (!s) continue;
                const bool dup = std::any_of(state.scheduled.begin(), state.scheduled.end(),
                                             [&](const ScheduledNotification& o) { return o.id == s->id; });
                // Looks among the channels accepted above, so dropping a bad channel also drops
                // the notifications that use it, each with its own error.
                const bool channelKnown =
                    std::any_of(state.channels.begin(), state.channels.end(),
                                [&](const NotificationChannel& c) { return c.id == s->request.channelId; });
                if (dup)
                    r.Error(path + ".id", std::to_string(s->id) + " appears twice");
                else if (!channelKnown)
                    r.Error(path + ".channelId", "'" + s->request.channelId + "' is not a registered channel");
                else
                    state.scheduled.push_back(*s);
            }
        }
    }

    // Makes sure the next id is above all those in use, whatever the file says. With ids 1 and 4,
    // a stored nextId of 3 is too low and gives 5, while 9 is kept. An absent one reads as 0 and
    // also falls back to the highest plus one.
    NotificationId highest = 0;
    for (const ScheduledNotification& s : state.scheduled) highest = std::max(highest, s.id);
    state.nextId = highest + 1;
    if (auto next = r.Int(doc, "nextId", "", false); next && *next > highest) state.nextId = *next;
    return true;
}

}  // namespace engine::device
