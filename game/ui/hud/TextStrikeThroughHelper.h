#pragma once
// Strikes a text through from left to right, as a tween.
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Text;
}

namespace Dorvane {

class TextStrikeThroughHelper {
public:
    // Runs a value from 0 to the text's length in characters; at each step the text is "<s>" + the text
    // with "</s>" inserted where the value stands (halves round to the even neighbour).
    static engine::Tween DoStrikeThrough(engine::Text& widget, float duration);
    // The text struck through up to character `position` (counted in characters, not bytes).
    static std::string StruckThrough(const std::string& text, int position);
    static int CharacterCount(const std::string& text);
};

}  // namespace Dorvane
