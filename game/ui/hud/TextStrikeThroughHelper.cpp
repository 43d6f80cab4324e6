/*
 * Strikes a text out step by step by moving a closing tag through it. Each step of the tween
 * rebuilds the whole string from the copy taken at the start, so tags do not pile up, but text set
 * by others meanwhile is overwritten. Positions count UTF-8 characters, which keeps the tag from
 * splitting one.
 */
#include "game/ui/hud/TextStrikeThroughHelper.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Dorvane {

namespace {
// UTF-8 bytes after a character's first have the form 10xxxxxx. In "é", stored as C3 A9, the
// second byte matches, so the pair counts as one character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int TextStrikeThroughHelper::CharacterCount(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string TextStrikeThroughHelper::StruckThrough(const std::string& text, int position) {
    std::size_t at = 0;
    // Stops at the end of the text, so a position past it strikes everything; zero or less strikes
    // nothing.
    for (int seen = 0; at < text.size() && seen < position; ++seen) {
        ++at;
        while (at < text.size() && IsContinuationByte(text[at])) ++at;
    }
    return "<s>" + text.substr(0, at) + "</s>" + text.substr(at);
}

engine::Tween TextStrikeThroughHelper::DoStrikeThrough(engine::Text& widget, float duration) {
    const std::string original = widget.GetText();
    const float length = static_cast<float>(CharacterCount(original));
    engine::Ref<engine::Text> text(&widget);
    auto progress = std::make_shared<float>(0.0f);
    return engine::Tweens::To<float>([progress] { return *progress; },
                                     [progress, text, original](float v) {
                                         *progress = v;
                                         // nearbyint rounds halves to the even neighbour in the default mode.
                                         if (text) text->SetText(StruckThrough(original, static_cast<int>(std::nearbyint(v))));
                                     },
                                     length, duration)
        .SetTarget(&widget)
        .SetLink(widget.Life());
}

}  // namespace Dorvane
