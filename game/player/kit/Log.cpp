/*
 * Builds each message in a text function and sends it through Print, which maps the kit's level to
 * the engine's. The text functions take a pointer so that null can select a fixed phrase, while
 * the string_view overloads first copy their text into a local string to have something to point
 * at. ReferenceError is the helper that components call when a needed reference is not set.
 */
#include "game/player/kit/Log.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace Tessaly::Brackwell {

std::string Log::WtfText(const std::string* toPrint) {
    return toPrint ? "Wtf happened: " + *toPrint : std::string("Wtf");
}

std::string Log::WarnText(const std::string* warning) {
    return warning ? "You have been warned that: " + *warning : std::string("You have been warned");
}

// With text given, the wording is the same as WarnText's; the two then differ in the level they
// are printed at, not in the message.
std::string Log::KillText(const std::string* toKill) {
    return toKill ? "You have been warned that: " + *toKill : std::string("I will find you, and I will kill you");
}

// Null is answered first because the lines below dereference the component. For a LowerWeapon at
// path Player/Arms the text begins: LowerWeapon on "Player/Arms" has missing references.
std::string Log::ReferenceErrorText(const engine::Component* component) {
    if (!component) return "Null has missing references and will not work correctly.";
    const std::string typeName = component->GetType().Name();
    const std::string objectPath = component->GetObject().Path();
    return typeName + " on \"" + objectPath + "\" has missing references and will not work correctly.";
}

void Log::wtf() { Print(WtfText(nullptr), static_cast<int>(Level::Information)); }
void Log::wtf(const std::string* toPrint) { Print(WtfText(toPrint), static_cast<int>(Level::Information)); }
void Log::wtf(std::string_view toPrint) {
    // The copy lives until the call returns, which is long enough because WtfText builds a new
    // string from it.
    const std::string text(toPrint);
    wtf(&text);
}
void Log::warn_me() { Print(WarnText(nullptr), static_cast<int>(Level::Warning)); }
void Log::warn_me(std::string_view warning) {
    const std::string text(warning);
    Print(WarnText(&text), static_cast<int>(Level::Warning));
}
void Log::kill() { Print(KillText(nullptr), static_cast<int>(Level::Error)); }
void Log::kill(std::string_view toKill) {
    const std::string text(toKill);
    Print(KillText(&text), static_cast<int>(Level::Error));
}
void Log::oopsie(std::string_view, const engine::Component*) {}
void Log::ReferenceError(const engine::Component* component) {
    Print(ReferenceErrorText(component), static_cast<int>(Level::Error));
}

void Log::Print(std::string_view message, int level) {
    // Each case returns, so the throw below is reached just by values outside the enum; a level of
    // 7, for example, survives the cast but matches no case.
    switch (static_cast<Level>(level)) {
        case Level::Debug: engine::log::Write(engine::LogLevel::Debug, message); return;
        case Level::Information: engine::log::Write(engine::LogLevel::Info, message); return;
        case Level::Warning: engine::log::Write(engine::LogLevel::Warning, message); return;
        case Level::Error:
        // Shares the engine's error level, so Error and Exception messages look alike in the
        // engine log.
        case Level::Exception: engine::log::Write(engine::LogLevel::Error, message); return;
    }
    throw std::out_of_range("kit log level " + std::to_string(level) + " is not one of the five");
}

}  // namespace Tessaly::Brackwell
