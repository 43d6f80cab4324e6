/*
 * Turns a written control path into a lower-case lookup key plus, when it starts with a bracketed
 * device, its device, control and key code.
 */
#include "engine/input/ControlPath.h"

#include "engine/input/Key.h"

#include <cctype>

namespace engine {

ControlPath ControlPath::Parse(std::string_view path) {
    ControlPath p;
    p.text = std::string(path);
    for (char c : path) p.key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (!p.key.empty() && p.key.front() == '<') {
        std::size_t close = p.key.find('>');
        if (close != std::string::npos) {
            // For "<Mouse>/leftButton" the '>' sits at 6, so five characters from 1 give "mouse".
            p.device = p.key.substr(1, close - 1);
            std::size_t slash = p.key.find('/', close);
            p.control = slash == std::string::npos ? std::string() : p.key.substr(slash + 1);
            if (p.device == "keyboard")
                if (auto key = KeyFromName(p.control)) p.keyCode = static_cast<int>(*key);
        }
    }
    return p;
}

}  // namespace engine
