/*
 * Turns tagged text into a flat list of runs in a single pass from left to right. Parser collects
 * plain characters in m_text and keeps the open styles in stacks and counters; whenever the style
 * changes or a break or sprite arrives, the collected text is first closed off as a run with the
 * style it was typed under. A tag that cannot be understood changes nothing, and its '<' is then
 * copied like any other character. The small helpers for case, numbers and colours report failure
 * by an empty or negative result, which is what lets a bad tag fall back to literal text.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

// Maps one code point to one code point, so letters whose capital form needs two characters, such
// as U+00DF, come back unchanged, as does everything outside the ranges below.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, sitting among the lower case letters; subtracting 0x20 would turn
    // it into the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: upper and lower case alternate, with the pairing shifting twice.
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    // Here the odd code is the capital, the reverse of the range before: 0x13A gives 0x139, while
    // 0x101 above gives 0x100.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;                // Greek
    // Final sigma shares its capital with the ordinary sigma; the plain subtraction would land on
    // 0x3A2, which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                              // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

namespace {

// Works byte by byte and keeps the length, so an offset found in the result is also valid in the
// original; Sprite relies on this.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// The whole string must be the number: "12" passes, while "12x", " 12", "+12" and an empty string
// do not. Infinity and NaN are refused too, so callers can compare and cast the value.
std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts a name or '#' with 3, 4, 6 or 8 hex digits, in either case. Without alpha digits the
// alpha stays 1.
std::optional<Color> ParseColor(std::string_view s) {
    std::string name = Lower(s);
    static const std::pair<const char*, Color> kNames[] = {
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},     {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.5f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [n, c] : kNames)
        if (name == n) return c;
    if (name.empty() || name[0] != '#') return std::nullopt;
    std::string_view hex = std::string_view(name).substr(1);
    float channels[4] = {0, 0, 0, 1};
    if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Pairs of digits fill one channel each: "#FF8000" gives 255, 128 and 0, so about 1,
            // 0.502 and 0.
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            int d = HexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 doubles the digit, so f becomes 255 and 8 becomes 136 (0x88), the
            // same as writing it twice.
            channels[i] = static_cast<float>(d * 17) / 255.0f;
        }
    } else {
        return std::nullopt;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

class Parser {
public:
    // The base style is the bottom entry of both stacks and counts as one open level of each flag.
    // In a bold text, "<b>x</b>" goes from 1 to 2 and back to 1, so what follows is still bold.
    explicit Parser(const RichTextOptions& options) : m_options(options) {
        m_sizes.push_back(options.base.size);
        m_colors.push_back(options.base.color);
        if (options.base.strikethrough) m_strike = 1;
        if (options.base.underline) m_underline = 1;
        if (options.base.bold) m_bold = 1;
        if (options.base.italic) m_italic = 1;
    }

    // Every branch moves i forward, so the loop ends. The runs are moved out at the end, so a
    // Parser serves for one call.
    std::vector<RichTextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                Break();
                ++i;
            } else if (c == '\r') {
                // Dropped, so that a "\r\n" pair gives one break and not two.
                ++i;
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                Break();
                i += 2;
            } else if (c == '<' && m_options.richText && TryTag(text, i)) {
                // TryTag moved i past the tag
            } else {
                // Also reached for a '<' that TryTag refused: just that character is copied, and
                // the text after it is scanned again for tags.
                i = AppendCodepoint(text, i);
            }
        }
        Flush();
        return std::move(m_runs);
    }

private:
    TextStyle Current() const {
        TextStyle style;
        style.size = m_sizes.back();
        style.color = m_colors.back();
        style.strikethrough = m_strike > 0;
        style.underline = m_underline > 0;
        style.bold = m_bold > 0;
        style.italic = m_italic > 0;
        return style;
    }

    // Labels the text with the style in force now, so it has to run before any change to the
    // stacks or counters. With no text waiting it adds nothing, so neighbouring tags leave no
    // empty runs.
    void Flush() {
        if (m_text.empty()) return;
        RichTextRun run;
        run.text = std::move(m_text);
        run.style = Current();
        m_runs.push_back(std::move(run));
        m_text.clear();
    }

    void Break() {
        Flush();
        RichTextRun run;
        run.style = Current();
        run.lineBreak = true;
        m_runs.push_back(std::move(run));
    }

    std::size_t AppendCodepoint(std::string_view text, std::size_t i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 starts 2 bytes, 0xE2 three, 0xF0 four. A stray
        // continuation byte counts as 1, and the next line cuts a sequence that the end of the
        // text leaves short.
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
        length = std::min(length, text.size() - i);
        std::string_view character = text.substr(i, length);
        if (m_options.upperCase) {
            for (char32_t cp : DecodeUtf8(character)) AppendUtf8(m_text, ToUpper(cp));
        } else {
            m_text.append(character);
        }
        return i + length;
    }

    // Changing the style splits the run: flush before, so the text so far keeps its own style.
    template <typename F>
    bool Restyle(F&& change) {
        Flush();
        change();
        return true;
    }

    // Moves i only on success. In "1 < 2 <b>" the first '<' finds a body that contains another '<'
    // and is refused, which leaves the real tag to be read later.
    bool TryTag(std::string_view text, std::size_t& i) {
        std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) return false;
        std::string_view body = text.substr(i + 1, close - i - 1);
        if (body.empty() || body.find('<') != std::string_view::npos) return false;
        if (!Apply(body)) return false;
        i = close + 1;
        return true;
    }

    // Stops at zero, so a surplus closing tag cannot cancel an opening tag that comes later.
    static bool Pop(int& depth) {
        if (depth > 0) --depth;
        return true;
    }

    bool Apply(std::string_view body) {
        std::size_t eq = body.find('=');
        std::size_t space = body.find(' ');
        // The name ends at the first '=' or space, so "<size=20>" and "<size = 20>" both give the
        // name "size" and the value "20".
        std::size_t nameEnd = std::min(eq, space);
        std::string name = Lower(Trim(body.substr(0, nameEnd)));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(body.substr(eq + 1));

        if (eq == std::string_view::npos && space == std::string_view::npos) {
            if (name == "s" || name == "strikethrough") return Restyle([this] { ++m_strike; });
            if (name == "/s" || name == "/strikethrough") return Restyle([this] { Pop(m_strike); });
            if (name == "u") return Restyle([this] { ++m_underline; });
            if (name == "/u") return Restyle([this] { Pop(m_underline); });
            if (name == "b") return Restyle([this] { ++m_bold; });
            if (name == "/b") return Restyle([this] { Pop(m_bold); });
            if (name == "i") return Restyle([this] { ++m_italic; });
            if (name == "/i") return Restyle([this] { Pop(m_italic); });
            // The last entry is never popped: it is the base colour, and Current needs one to
            // read.
            if (name == "/color") return Restyle([this] { if (m_colors.size() > 1) m_colors.pop_back(); });
            if (name == "/size") return Restyle([this] { if (m_sizes.size() > 1) m_sizes.pop_back(); });
            if (name == "br") {
                Break();
                return true;
            }
            return false;
        }
        if (name == "color") {
            auto color = ParseColor(value);
            if (!color) return false;
            Color c = *color;
            // Multiplies by the base alpha and not by that of an enclosing colour tag, so nesting
            // does not fade twice: "#FF000080" in a half-transparent text gets about 0.25 at any
            // depth.
            c.a *= m_options.base.color.a;
            return Restyle([this, c] { m_colors.push_back(c); });
        }
        if (name == "size") {
            auto size = ParseSize(value);
            if (!size) return false;
            return Restyle([this, s = *size] { m_sizes.push_back(s); });
        }
        if (name == "sprite") return Sprite(body.substr(nameEnd));
        return false;
    }

    // One sign at most, then a plain number; the result is clamped to sizes a screen can show, so
    // "+-83" is refused and "1e38em" gives the largest size rather than infinity.
    std::optional<float> ParseSize(std::string_view value) const {
        if (value.empty()) return std::nullopt;
        // Relative sizes start from the base, not from the enclosing tag. With a base of 36, "50%"
        // gives 18 even inside another "50%", "+50%" gives 54, and "-40" gives -4, which is
        // clamped to 0.
        const double base = m_options.base.size;
        char sign = value.front();
        if (sign == '+' || sign == '-') value.remove_prefix(1);
        double scale = 0.0;  // 0: absolute pixels; otherwise a multiple of the base size
        if (value.ends_with("%")) {
            value.remove_suffix(1);
            scale = 0.01;
        } else if (value.ends_with("em")) {
            value.remove_suffix(2);
            scale = 1.0;
        } else if (value.ends_with("px")) {
            value.remove_suffix(2);
        }
        // ParseNumber alone would accept a minus, so a second sign after the one already removed
        // has to be caught here.
        if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value.front())) || value.front() == '.'))
            return std::nullopt;
        auto number = ParseNumber(value);
        if (!number) return std::nullopt;
        // Computed in double because a large factor times the base can pass the float range before
        // the clamp brings it down.
        const double amount = scale > 0.0 ? static_cast<double>(*number) * scale * base : static_cast<double>(*number);
        double size = amount;
        if (sign == '+') size = base + amount;
        if (sign == '-') size = base - amount;
        return static_cast<float>(std::clamp(size, 0.0, static_cast<double>(kMaxTextSize)));
    }

    // <sprite=3>, <sprite index=3>, <sprite name="coin"> or <sprite="coin">
    bool Sprite(std::string_view rest) {
        RichTextRun run;
        std::string_view attributes = Trim(rest);
        auto attribute = [&](std::string_view key) -> std::optional<std::string_view> {
            // The key is searched in a lower case copy but the value is cut from the original, so
            // sprite names keep their case.
            std::string lower = Lower(attributes);
            std::size_t at = lower.find(std::string(key) + "=");
            if (at == std::string::npos) return std::nullopt;
            std::string_view v = attributes.substr(at + key.size() + 1);
            std::size_t end = v.find(' ');
            return Trim(v.substr(0, end));
        };
        if (!attributes.empty() && attributes.front() == '=') {
            std::string_view v = Trim(attributes.substr(1));
            // A whole number in range is an index; anything else that is not empty, such as "coin"
            // or "3.5", is taken as a name. The range test comes before the cast, which would be
            // undefined for values an int cannot hold.
            if (auto n = ParseNumber(v); n && *n >= 0.0f && *n < 1e6f && std::floor(*n) == *n) run.sprite = static_cast<int>(*n);
            else if (!v.empty()) run.spriteName = std::string(v);
        } else if (auto index = attribute("index")) {
            if (auto n = ParseNumber(*index); n && *n >= 0.0f && *n < 1e6f) run.sprite = static_cast<int>(*n);
        } else if (auto name = attribute("name")) {
            run.spriteName = std::string(*name);
        }
        // Checked before Flush, so a refused tag leaves the waiting text in one piece.
        if (!run.IsSprite()) return false;
        Flush();
        run.style = Current();
        m_runs.push_back(std::move(run));
        return true;
    }

    // A reference, so the options must outlive the parser; ParseRichText uses the parser up within
    // one expression.
    const RichTextOptions& m_options;
    std::vector<RichTextRun> m_runs;
    std::string m_text;
    std::vector<float> m_sizes;
    std::vector<Color> m_colors;
    int m_strike = 0, m_underline = 0, m_bold = 0, m_italic = 0;
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, const RichTextOptions& options) {
    return Parser(options).Run(text);
}

// Sprite runs have empty text and so vanish: "a<br>b<sprite=3>" becomes "a", a newline and "b".
// The default options leave letter case alone.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichTextRun& run : ParseRichText(text, RichTextOptions{}))
        out += run.lineBreak ? std::string("\n") : run.text;
    return out;
}

}  // namespace engine
