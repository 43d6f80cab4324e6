#pragma once
// Rich text: a string with tags, split into runs of one style each that a renderer can draw.
//   <s>…</s> strike-through, <u>…</u> underline, <b>…</b>, <i>…</i>
//   <color=#RRGGBB> or <color=#RRGGBBAA> (also a few names: red, green, blue, white, black, yellow,
//   orange, grey) … </color>; the tag's colour replaces the text's, its alpha times the text's alpha,
//   so fading a text fades its coloured parts too
//   <size=N> absolute, <size=+N> / <size=-N> relative to the text's size, <size=N%> … </size>; one sign
//   at most, and the size is kept within 0..kMaxTextSize pixels
//   <sprite=N> or <sprite name="id">: an inline sprite one line high; <br>, a newline character or the
//   two characters \n break the line
// Tags nest; a closing tag restores the style before its opening tag. Anything that is not a known
// tag stays literal text.
#include "engine/base/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The largest size a <size> tag gives, in pixels: several times a phone screen's height.
inline constexpr float kMaxTextSize = 4096.0f;

struct TextStyle {
    float size = 36.0f;
    Color color = Color::White();
    bool strikethrough = false;
    bool underline = false;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct RichTextRun {
    std::string text;        // UTF-8, without tags
    TextStyle style;
    int sprite = -1;         // an inline sprite by index (text empty)
    std::string spriteName;  // an inline sprite by name (text empty)
    bool lineBreak = false;  // a break (text empty)
    bool IsSprite() const { return sprite >= 0 || !spriteName.empty(); }
};

struct RichTextOptions {
    TextStyle base;
    bool richText = true;   // off: tags are plain text (line breaks still break)
    bool upperCase = false;
};

std::vector<RichTextRun> ParseRichText(std::string_view text, const RichTextOptions& options);
// The text with tags removed and breaks as '\n' (what a screen reader or a log would show).
std::string StripRichText(std::string_view text);
char32_t ToUpper(char32_t c);

}  // namespace engine
