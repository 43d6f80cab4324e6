/*
 * Turns the argument list into a ParseResult and builds the texts a caller prints around it.
 * ParseCommandLine reads the flags from left to right and stops at the first error, leaving what
 * it had already read in the options, so a caller looks at error and help before it uses them. It
 * does not know which scripts the game offers; CheckScript and Help get that list as a parameter.
 * Nothing here prints, exits or opens a file.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace engine {
namespace {

// Accepts the text when the whole of it is a number that fits T. The error code catches empty
// text, a leading space or plus sign and overflow; the end pointer catches a tail, so "12x" is
// refused although 12 was read. In that case `out` already holds the 12, so the result counts
// before the value.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

// Help starts with this text, so a new flag needs a mention here, an entry in Help and a branch in
// ParseCommandLine.
std::string Usage() {
    return "usage: dorvane [--headless] [--frames N] [--content DIR] [--data-dir DIR] [--seed S]\n"
           "               [--report FILE] [--autoplay] [--play-level N] [--script NAME]\n"
           "               [--size WxH] [--screenshot FILE] [--click FRAME:X,Y]... [--quiet]\n";
}

std::string Help(const std::vector<std::pair<std::string, std::string>>& scripts) {
    // The default frame count is spliced in from the constant, so the text follows when the
    // constant changes.
    std::string text = Usage() +
                       "\n"
                       "  --headless         no window: a manual clock at 60 frames per simulated second, as fast as it runs\n"
                       "  --frames N         run N frames; a mission run (--play-level, --autoplay) ends sooner once its\n"
                       "                     mission is done; without it a plain run ends once the main menu shows\n"
                       "  --content DIR      the content pack (default: the content/ folder of the source tree)\n"
                       "  --data-dir DIR     saved progress and service files (default: $XDG_DATA_HOME/dorvane)\n"
                       "  --seed S           seed the random generator, so a run can be replayed\n"
                       "  --report FILE      write a JSON report of the run (a report that cannot be written fails the run)\n"
                       "  --autoplay         a scripted player plays the next mission the saved progress offers\n"
                       "  --play-level N     boot, reach the main menu and start mission N\n"
                       "  --script NAME      with --play-level or --autoplay: how the mission is played (see below)\n"
                       "  --size WxH         window size in pixels (default 540x960, a portrait phone)\n"
                       "  --screenshot FILE  draw in a hidden window on a manual clock and write the last frame as PNG\n"
                       "                     (after --frames N, default " +
                       std::to_string(kDefaultScreenshotFrames) +
                       ")\n"
                       "  --click FRAME:X,Y  in a window: a left click at that frame, at window pixel (X, Y) from the\n"
                       "                     top-left corner; may be given many times\n"
                       "  --quiet            log warnings and errors only\n"
                       "  --help, -h         this text\n";
    if (!scripts.empty()) {
        text += "\nscripts:\n";
        for (const auto& [name, meaning] : scripts) {
            std::string padded = "  " + name;
            // Meanings line up at column 21: "  kill-all" is 10 characters and is filled up to 21.
            // A longer name still gets two spaces, so a 20-letter one takes 22 + 2 = 24.
            padded.resize(std::max<std::size_t>(padded.size() + 2, 21), ' ');
            text += padded + meaning + "\n";
        }
    }
    text += "\nexit status: 0 done, 1 a requested mission or a save or report failed, 2 a content error, 64 a bad command line\n";
    return text;
}

std::string CheckScript(const std::string& script, const std::vector<std::pair<std::string, std::string>>& scripts) {
    // No script asked for is fine, even when the game offers none.
    if (script.empty()) return {};
    std::string known;
    for (const auto& entry : scripts) {
        if (entry.first == script) return {};
        // Names seen so far, joined by commas for the error text; the first gets no comma in
        // front.
        known += (known.empty() ? "" : ", ") + entry.first;
    }
    return "unknown script \"" + script + "\" (known: " + (known.empty() ? std::string("none") : known) + ")";
}

// Reads each flag in one pass, then makes the checks that need the whole line, because flags may
// come in any order.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    RunOptions& o = r.options;
    // Takes the argument after the flag and moves the loop's own index onto it, so the loop's
    // increment then lands on the next flag. The value is taken as it stands, even with a leading
    // dash. At the end of the line it sets the error and returns nothing, and the callers then
    // leave that error alone.
    auto need = [&](int& i, std::string_view flag) -> std::optional<std::string_view> {
        if (i + 1 >= argc) {
            r.error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        return std::string_view(argv[++i]);
    };
    // Index 0 is the program name. Help does not end the loop, so a bad flag after --help still
    // sets an error beside it.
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
            // A negative count parses too and acts like leaving the flag out, since both runners
            // read below zero as no count given.
            if (auto v = need(i, arg); v && !ParseNumber(*v, o.frames)) r.error = "--frames takes a whole number";
        } else if (arg == "--content") {
            if (auto v = need(i, arg)) o.contentDir = *v;
        } else if (arg == "--data-dir") {
            if (auto v = need(i, arg)) o.dataDir = *v;
        } else if (arg == "--seed") {
            // Parsed into a local first, so the optional stays empty unless the whole value was
            // good; a seed of 0 is thus different from no seed.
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
                // For "540x960" the x is at 3, so the parts are "540" and "960". "540" alone has
                // no x, and "540x" leaves an empty height that ParseNumber refuses.
                auto x = v->find('x');
                if (x == std::string_view::npos || !ParseNumber(v->substr(0, x), o.width) ||
                    !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                    r.error = "--size takes WIDTHxHEIGHT, each at least 64";
            }
        } else if (arg == "--click") {
            if (auto v = need(i, arg)) {
                ScriptedClick click;
                // For "30:100,200" the colon is at 2 and the comma at 6: frame "30", x the three
                // characters from 3, y the rest from 7. A comma before the colon is refused first,
                // otherwise the length comma - colon - 1 would wrap around.
                const auto colon = v->find(':');
                const auto comma = v->find(',');
                if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
                    !ParseNumber(v->substr(0, colon), click.frame) || !ParseNumber(v->substr(colon + 1, comma - colon - 1), click.x) ||
                    !ParseNumber(v->substr(comma + 1), click.y) || click.frame < 0 || click.x < 0 || click.y < 0)
                    r.error = "--click takes FRAME:X,Y (whole numbers from 0)";
                else o.clicks.push_back(click);
            }
        } else if (arg.starts_with("--")) {
            r.error = "unknown flag " + std::string(arg);
        } else {
            r.error = "unexpected argument " + std::string(arg);
        }
    }
    if (r.error.empty() && !o.script.empty() && !o.playLevel && !o.autoplay)
        r.error = "--script " + o.script + " needs --play-level N or --autoplay: it plays a mission";
    // Runs after the loop so that --frames wins wherever it stands on the line.
    if (!o.screenshotPath.empty() && o.frames < 0) o.frames = kDefaultScreenshotFrames;
    return r;
}

}  // namespace engine
