#pragma once
// The engine log over spdlog. Every module writes here; tests capture lines with LogCapture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void Write(LogLevel level, std::string_view text);
// Lines below `minimum` are dropped (the game switches between everything and warnings-and-errors).
void SetFilter(LogLevel minimum);
LogLevel Filter();
// Counts of lines written at warning and error since the last ResetCounters (for run reports).
int WarningCount();
int ErrorCount();
void ResetCounters();
// Silences the console sink (benchmarks, quiet headless runs); captures still see every line.
void SetConsoleEnabled(bool enabled);

template <typename... A>
void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace log

// Records every line written while it lives (before the filter), for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogLine> m_lines;
    LogCapture* m_previous = nullptr;
};

}  // namespace engine
