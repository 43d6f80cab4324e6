/*
 * Keeps debug options in one vector, in the order they were added, and finds them by a linear
 * search on the name. The typed Add methods fill a DebugOption and pass it to Add, which enforces
 * unique names. Invoke, the setters and the getters go through Lookup, which checks name and kind,
 * and then call the option's own functions; the console stores no values itself. Setters also
 * raise OnPropertyChanged after the option's function has run.
 */
#include "engine/device/DebugConsole.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::device {

namespace {
// The words complete the warning in Lookup; the last return serves a kind outside the enumerators.
const char* KindName(DebugOptionKind kind) {
    switch (kind) {
        case DebugOptionKind::Toggle: return "toggle";
        case DebugOptionKind::Action: return "button";
        case DebugOptionKind::Int: return "int value";
        case DebugOptionKind::Float: return "float value";
    }
    return "option";
}
}  // namespace

// The name alone decides what counts as a duplicate, so the same name under another category
// replaces the first option and moves it to the new category.
void DebugConsole::Add(DebugOption option) {
    if (option.name.empty()) {
        log::Warning("debug console: an option in '{}' has no name; not added", option.category);
        return;
    }
    auto it = std::find_if(options.begin(), options.end(), [&](const DebugOption& o) { return o.name == option.name; });
    if (it != options.end()) {
        log::Warning("debug console: option '{}' added twice; the later one replaces it", option.name);
        *it = std::move(option);
        return;
    }
    options.push_back(std::move(option));
}

void DebugConsole::AddAction(std::string category, std::string name, std::function<void()> run) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Action;
    o.run = std::move(run);
    Add(std::move(o));
}

void DebugConsole::AddToggle(std::string category, std::string name, std::function<bool()> get,
                             std::function<void(bool)> set) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Toggle;
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    Add(std::move(o));
}

// The bounds may come in either order: 10 and 0 are stored as 0 to 10, and SetInt with 15 then
// passes 10 on. std::clamp needs the lower bound first, so this ordering must hold for stored
// options.
void DebugConsole::AddInt(std::string category, std::string name, std::function<int()> get,
                          std::function<void(int)> set, int min, int max) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Int;
    o.getInt = std::move(get);
    o.setInt = std::move(set);
    o.minInt = std::min(min, max);
    o.maxInt = std::max(min, max);
    Add(std::move(o));
}

void DebugConsole::AddFloat(std::string category, std::string name, std::function<float()> get,
                            std::function<void(float)> set, float min, float max) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOptionKind::Float;
    o.getFloat = std::move(get);
    o.setFloat = std::move(set);
    // NaN has no order, so min and max could not sort the bounds. One NaN discards both, leaving
    // the option with the full finite float range it starts with.
    if (std::isnan(min) || std::isnan(max)) {
        log::Warning("debug console: '{}' has a NaN bound; left unbounded", o.name);
    } else {
        o.minFloat = std::min(min, max);
        o.maxFloat = std::max(min, max);
    }
    Add(std::move(o));
}

bool DebugConsole::Remove(std::string_view name) {
    return std::erase_if(options, [&](const DebugOption& o) { return o.name == name; }) > 0;
}

void DebugConsole::RemoveCategory(std::string_view category) {
    std::erase_if(options, [&](const DebugOption& o) { return o.category == category; });
}

// The pointer goes into the options vector, so adding or removing options can leave it dangling;
// use it at once and don't store it.
const DebugOption* DebugConsole::Find(std::string_view name) const {
    for (const DebugOption& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

// Warns and returns null for an unknown name or the wrong kind, so callers need no message of
// their own.
const DebugOption* DebugConsole::Lookup(std::string_view name, DebugOptionKind kind) const {
    const DebugOption* o = Find(name);
    if (o == nullptr) {
        log::Warning("debug console: no option '{}'", name);
        return nullptr;
    }
    if (o->kind != kind) {
        log::Warning("debug console: '{}' is a {}, not a {}", name, KindName(o->kind), KindName(kind));
        return nullptr;
    }
    return o;
}

// as_const selects the const overload; without it this function would call itself forever. Casting
// const away is valid because this console is not const here.
DebugOption* DebugConsole::Lookup(std::string_view name, DebugOptionKind kind) {
    return const_cast<DebugOption*>(std::as_const(*this).Lookup(name, kind));
}

bool DebugConsole::Invoke(std::string_view name) {
    DebugOption* o = Lookup(name, DebugOptionKind::Action);
    if (o == nullptr) return false;
    // A copy, so an action that removes options (its own included) runs to its end safely.
    std::function<void()> run = o->run;
    // An action without a function still counts as found, so the result is true.
    if (run) run();
    return true;
}

bool DebugConsole::SetBool(std::string_view name, bool value) {
    DebugOption* o = Lookup(name, DebugOptionKind::Toggle);
    if (o == nullptr) return false;
    // Name and function are copied first because the setter may add or remove options, which can
    // invalidate o. The event needs the name after that. SetInt and SetFloat do the same.
    const std::string key = o->name;
    std::function<void(bool)> set = o->setBool;
    if (set) set(value);
    // Raised even when the option has no setter or the value is unchanged.
    NotifyPropertyChanged(key);
    return true;
}

bool DebugConsole::SetInt(std::string_view name, int value) {
    DebugOption* o = Lookup(name, DebugOptionKind::Int);
    if (o == nullptr) return false;
    const std::string key = o->name;
    // Clamped before the setter runs, so the option's owner sees only values in range. The event
    // carries just the name; listeners read the value back through GetInt.
    const int clamped = std::clamp(value, o->minInt, o->maxInt);
    std::function<void(int)> set = o->setInt;
    if (set) set(clamped);
    NotifyPropertyChanged(key);
    return true;
}

bool DebugConsole::SetFloat(std::string_view name, float value) {
    DebugOption* o = Lookup(name, DebugOptionKind::Float);
    if (o == nullptr) return false;
    // clamp would let NaN through, since every comparison with it is false. Infinity needs no such
    // test: it clamps to the nearer bound.
    if (std::isnan(value)) {
        log::Warning("debug console: '{}' refused NaN", name);
        return false;
    }
    const std::string key = o->name;
    const float clamped = std::clamp(value, o->minFloat, o->maxFloat);
    std::function<void(float)> set = o->setFloat;
    if (set) set(clamped);
    NotifyPropertyChanged(key);
    return true;
}

// Empty both for a failed lookup, which warns, and for a toggle without a getter, which doesn't.
// The value is asked from its owner on each call.
std::optional<bool> DebugConsole::GetBool(std::string_view name) const {
    const DebugOption* o = Lookup(name, DebugOptionKind::Toggle);
    if (o == nullptr || !o->getBool) return std::nullopt;
    return o->getBool();
}

std::optional<int> DebugConsole::GetInt(std::string_view name) const {
    const DebugOption* o = Lookup(name, DebugOptionKind::Int);
    if (o == nullptr || !o->getInt) return std::nullopt;
    return o->getInt();
}

std::optional<float> DebugConsole::GetFloat(std::string_view name) const {
    const DebugOption* o = Lookup(name, DebugOptionKind::Float);
    if (o == nullptr || !o->getFloat) return std::nullopt;
    return o->getFloat();
}

// Built afresh on each call, so a category disappears once its last option is removed.
std::vector<std::string> DebugConsole::Categories() const {
    std::vector<std::string> out;
    for (const DebugOption& o : options)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

// The pointers are good only until options are next added or removed, so the list should be
// fetched again after a change.
std::vector<const DebugOption*> DebugConsole::OptionsIn(std::string_view category) const {
    std::vector<const DebugOption*> out;
    for (const DebugOption& o : options)
        if (o.category == category) out.push_back(&o);
    return out;
}

// Category and title together identify a line, so the same title may appear under two categories.
// No warning is given on replacement, unlike for options.
void DebugConsole::AddSystemInfo(std::string category, std::string title, std::function<std::string()> value) {
    for (DebugSystemInfo& line : systemInfo)
        if (line.category == category && line.title == title) {
            line.value = std::move(value);
            return;
        }
    systemInfo.push_back({std::move(category), std::move(title), std::move(value)});
}

void DebugConsole::AddInfo(std::string line) {
    infoLines.push_back(std::move(line));
    while (infoLines.size() > kMaxInfoLines) infoLines.pop_front();
}

}  // namespace engine::device
