/*
 * Sends formatted lines to a colour stderr logger and to any live captures, from one process-wide
 * state that is built on first use. A line goes first to the chain of captures, then meets the
 * level filter, then is counted, and last goes to the console if that is on. So captures see
 * filtered lines, while the counters miss them but still rise with the console off.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    LogLevel filter = LogLevel::Debug;
    int warnings = 0;
    int errors = 0;
    bool console = true;
    LogCapture* capture = nullptr;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
    static LogState state;
    if (!state.logger) {
        state.logger = spdlog::stderr_color_mt("dorvane");
        state.logger->set_pattern("[%l] %v");
        // spdlog's own level is opened fully, as its default would drop debug lines; the filter in
        // Write then decides alone.
        state.logger->set_level(spdlog::level::trace);
    }
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Walks from the newest capture to the oldest, so nested captures each get their own copy.
    for (LogCapture* c = s.capture; c != nullptr; c = c->m_previous) c->m_lines.push_back({level, std::string(text)});
    if (level < s.filter) return;
    if (level == LogLevel::Warning) ++s.warnings;
    if (level == LogLevel::Error) ++s.errors;
    // The text goes in as an argument, so braces inside it are not parsed as a format string.
    if (s.console) s.logger->log(ToSpd(level), "{}", text);
}

void SetFilter(LogLevel minimum) { State().filter = minimum; }
LogLevel Filter() { return State().filter; }
int WarningCount() { return State().warnings; }
int ErrorCount() { return State().errors; }
void ResetCounters() {
    State().warnings = 0;
    State().errors = 0;
}
void SetConsoleEnabled(bool enabled) { State().console = enabled; }

}  // namespace log

LogCapture::LogCapture() {
    m_previous = State().capture;
    State().capture = this;
}

// Puts back the head saved at construction, so nested captures must end in reverse order of
// creation.
LogCapture::~LogCapture() { State().capture = m_previous; }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const LogLine& line : m_lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : m_lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
