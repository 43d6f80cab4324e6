/*
 * Translates between keys and the names control paths use, through one table of strings indexed by
 * key value. The table is filled on first use from three runs of consecutive values (letters,
 * digits, function keys) plus the list of remaining keys. Turning a key into a name is a direct
 * lookup; turning a name into a key scans the table. Slots without a name stay empty, and both
 * directions treat them as unknown.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {
struct Named {
    const char* name;
    Key key;
};

constexpr Named kOtherKeys[] = {
    {"enter", Key::Enter},           {"escape", Key::Escape},         {"backspace", Key::Backspace},
    {"tab", Key::Tab},               {"space", Key::Space},           {"minus", Key::Minus},
    {"equals", Key::Equals},         {"leftBracket", Key::LeftBracket}, {"rightBracket", Key::RightBracket},
    {"backslash", Key::Backslash},   {"semicolon", Key::Semicolon},   {"quote", Key::Quote},
    {"backquote", Key::Backquote},   {"comma", Key::Comma},           {"period", Key::Period},
    {"slash", Key::Slash},           {"capsLock", Key::CapsLock},     {"insert", Key::Insert},
    {"home", Key::Home},             {"pageUp", Key::PageUp},         {"delete", Key::Delete},
    {"end", Key::End},               {"pageDown", Key::PageDown},     {"rightArrow", Key::RightArrow},
    {"leftArrow", Key::LeftArrow},   {"downArrow", Key::DownArrow},   {"upArrow", Key::UpArrow},
    {"leftCtrl", Key::LeftCtrl},     {"leftShift", Key::LeftShift},   {"leftAlt", Key::LeftAlt},
    {"leftMeta", Key::LeftMeta},     {"rightCtrl", Key::RightCtrl},   {"rightShift", Key::RightShift},
    {"rightAlt", Key::RightAlt},     {"rightMeta", Key::RightMeta},
};

const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n;
        for (int i = 0; i < 26; ++i) n[static_cast<std::size_t>(static_cast<int>(Key::A) + i)] = std::string(1, static_cast<char>('a' + i));
        // Digit1 to Digit9 are values 30 to 38, so i = 8 writes "9" into slot 38. Digit0 comes
        // after them at 39, not before Digit1, so it needs its own line.
        for (int i = 0; i < 9; ++i) n[static_cast<std::size_t>(static_cast<int>(Key::Digit1) + i)] = std::string(1, static_cast<char>('1' + i));
        n[static_cast<std::size_t>(Key::Digit0)] = "0";
        for (int i = 0; i < 12; ++i) n[static_cast<std::size_t>(static_cast<int>(Key::F1) + i)] = "f" + std::to_string(i + 1);
        for (const Named& k : kOtherKeys) n[static_cast<std::size_t>(k.key)] = k.name;
        return n;
    }();
    return names;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

// Skipping empty slots makes an empty name yield nullopt instead of matching the first unnamed
// value.
std::optional<Key> KeyFromName(std::string_view name) {
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && EqualNoCase(names[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

// A negative key becomes a huge index, so the one comparison rejects both ends of the range. The
// view points into the static table and stays valid.
std::string_view KeyName(Key key) {
    auto index = static_cast<std::size_t>(key);
    return index < Names().size() ? std::string_view(Names()[index]) : std::string_view();
}

}  // namespace engine
