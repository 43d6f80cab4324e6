/*
 * Turns analytics calls into JSON lines. The design sink converts each event with ToRecord and
 * writes it at once; the publisher sink supplies only the Write step for its recorder base. Both
 * end in AppendLine, which numbers and stamps the record before appending it to that sink's own
 * file.
 */
#include "engine/device/DesktopAnalytics.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <utility>

namespace engine::device {

namespace {

// Wall-clock stamp for people reading the file; nothing in the game reads it back.
std::string UtcNow() {
    using namespace std::chrono;
    // The milliseconds come from the same reading as the seconds, so the two agree: 1714564800123
    // ms since the epoch ends in .123.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

// The caller's counter is raised before use, so each sink object numbers its lines from 1.
void AppendLine(JsonLinesFile& file, std::uint64_t& seq, const AnalyticsRecord& record) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["seq"] = ++seq;
    line["time"] = UtcNow();
    line["event"] = record.event;
    // The ordered object keeps insertion order, so seq, time and event lead the line. A record
    // whose fields are not an object gets just those three.
    if (record.fields.is_object())
        for (auto it = record.fields.begin(); it != record.fields.end(); ++it) line[it.key()] = it.value();
    file.Append(line);
}

}  // namespace

JsonLinesDesignAnalytics::JsonLinesDesignAnalytics(std::filesystem::path path) : file(std::move(path)) {}

void JsonLinesDesignAnalytics::Initialize() {
    if (initialized) return;
    // Marks the first call; later ones write no second "initialize" line. The Track methods do not
    // test this flag.
    initialized = true;
    AnalyticsRecord record;
    record.event = "initialize";
    Write(record);
}

void JsonLinesDesignAnalytics::TrackProgression(const ProgressionEvent& event) { Write(ToRecord(event)); }
void JsonLinesDesignAnalytics::TrackResource(const ResourceEvent& event) { Write(ToRecord(event)); }
void JsonLinesDesignAnalytics::TrackDesign(const DesignEvent& event) { Write(ToRecord(event)); }
void JsonLinesDesignAnalytics::Write(const AnalyticsRecord& record) { AppendLine(file, seq, record); }

JsonLinesPublisherAnalytics::JsonLinesPublisherAnalytics(std::filesystem::path path, double initDelaySeconds)
    : PublisherAnalyticsRecorder(initDelaySeconds), file(std::move(path)) {}

void JsonLinesPublisherAnalytics::Write(const AnalyticsRecord& record) { AppendLine(file, seq, record); }

}  // namespace engine::device
