#include "engine/app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace engine {
namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::string Usage() {
    return "usage: dorvane [--headless] [--frames N] [--content DIR] [--data-dir DIR] [--seed S]\n"
           "               [--report FILE] [--autoplay] [--play-level N] [--script NAME]\n"
           "               [--size WxH] [--screenshot FILE] [--quiet]\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    RunOptions& o = r.options;
    auto need = [&](int& i, std::string_view flag) -> std::optional<std::string_view> {
        if (i + 1 >= argc) {
            r.error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        return std::string_view(argv[++i]);
    };
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            r.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--frames") {
            if (auto v = need(i, arg); v && !ParseNumber(*v, o.frames)) r.error = "--frames takes a whole number";
        } else if (arg == "--content") {
            if (auto v = need(i, arg)) o.contentDir = *v;
        } else if (arg == "--data-dir") {
            if (auto v = need(i, arg)) o.dataDir = *v;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (auto v = need(i, arg)) {
                if (ParseNumber(*v, seed)) o.seed = seed;
                else r.error = "--seed takes a whole number";
            }
        } else if (arg == "--report") {
            if (auto v = need(i, arg)) o.reportPath = *v;
        } else if (arg == "--play-level") {
            int level = 0;
            if (auto v = need(i, arg)) {
                if (ParseNumber(*v, level) && level >= 1) o.playLevel = level;
                else r.error = "--play-level takes a mission number from 1";
            }
        } else if (arg == "--script") {
            if (auto v = need(i, arg)) o.script = *v;
        } else if (arg == "--screenshot") {
            if (auto v = need(i, arg)) o.screenshotPath = *v;
        } else if (arg == "--size") {
            if (auto v = need(i, arg)) {
                auto x = v->find('x');
                if (x == std::string_view::npos || !ParseNumber(v->substr(0, x), o.width) ||
                    !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                    r.error = "--size takes WIDTHxHEIGHT, each at least 64";
            }
        } else if (arg.starts_with("--")) {
            r.error = "unknown flag " + std::string(arg);
        } else {
            r.error = "unexpected argument " + std::string(arg);
        }
    }
    return r;
}

}  // namespace engine
