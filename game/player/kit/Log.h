#pragma once
// The kit's log: short helpers that build a message and hand it to the engine log at its level, so a
// missing editor reference or a kit warning is seen rather than silently skipped.
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace Tessaly::Brackwell {

class Log {
public:
    // The five levels the kit writes at.
    enum class Level { Debug = 0, Information = 1, Warning = 2, Error = 3, Exception = 4 };

    static void wtf();
    static void wtf(const std::string* toPrint);
    static void wtf(std::string_view toPrint);
    static void warn_me();
    static void warn_me(std::string_view warning);
    static void kill();
    static void kill(std::string_view toKill);
    static void oopsie(std::string_view oopsie, const engine::Component* context);
    // Names the component's type and its object, and that it will not work correctly; callers skip their
    // work for the frame.
    static void ReferenceError(const engine::Component* component);

    // The texts as the helpers build them (for callers that show them elsewhere).
    static std::string WtfText(const std::string* toPrint);
    static std::string WarnText(const std::string* warning);
    static std::string KillText(const std::string* toKill);
    static std::string ReferenceErrorText(const engine::Component* component);

    // The one writer. A level outside the five is a programming error and throws std::out_of_range.
    static void Print(std::string_view message, int level);
};

}  // namespace Tessaly::Brackwell
