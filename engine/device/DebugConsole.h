#pragma once
// The model behind the in-game debug console: pages of named options grouped by category (toggles, buttons,
// int and float values), a tail of info lines, and a "property changed" event. Drawing it is the renderer's
// job; this holds what there is to draw and runs what the tester picks.
//
// Names are unique across the console. Options run their callbacks on the main thread, from whichever call
// (Invoke, Set...) the console's renderer makes.
#include "engine/events/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

enum class DebugOptionKind { Toggle, Action, Int, Float };

struct DebugOption {
    std::string category;
    std::string name;
    DebugOptionKind kind = DebugOptionKind::Action;
    std::function<void()> run;              // Action
    std::function<bool()> getBool;          // Toggle
    std::function<void(bool)> setBool;
    std::function<int()> getInt;            // Int
    std::function<void(int)> setInt;
    int minInt = std::numeric_limits<int>::min();
    int maxInt = std::numeric_limits<int>::max();
    std::function<float()> getFloat;        // Float
    std::function<void(float)> setFloat;
    float minFloat = -std::numeric_limits<float>::max();
    float maxFloat = std::numeric_limits<float>::max();
};

// A line of system information whose value is computed each time the page is drawn.
struct DebugSystemInfo {
    std::string category;
    std::string title;
    std::function<std::string()> value;
};

class DebugConsole {
public:
    static constexpr std::size_t kMaxInfoLines = 500;

    // Adding a name that exists replaces that option (with a warning), keeping its place.
    void AddAction(std::string category, std::string name, std::function<void()> run);
    void AddToggle(std::string category, std::string name, std::function<bool()> get, std::function<void(bool)> set);
    void AddInt(std::string category, std::string name, std::function<int()> get, std::function<void(int)> set,
                int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
    void AddFloat(std::string category, std::string name, std::function<float()> get, std::function<void(float)> set,
                  float min = -std::numeric_limits<float>::max(), float max = std::numeric_limits<float>::max());
    bool Remove(std::string_view name);
    void RemoveCategory(std::string_view category);

    // what the tester does; false (with a warning) for an unknown name or an option of another kind
    bool Invoke(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    // Clamped to the option's range.
    bool SetInt(std::string_view name, int value);
    // Clamped to the option's range; NaN is refused.
    bool SetFloat(std::string_view name, float value);
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;

    // for the renderer
    const DebugOption* Find(std::string_view name) const;
    std::vector<std::string> Categories() const;  // in the order first used
    std::vector<const DebugOption*> OptionsIn(std::string_view category) const;
    const std::vector<DebugOption>& Options() const { return options; }

    // Adding a category and title that exist replaces that line, keeping its place.
    void AddSystemInfo(std::string category, std::string title, std::function<std::string()> value);
    const std::vector<DebugSystemInfo>& SystemInfo() const { return systemInfo; }

    // info lines, oldest first; only the last kMaxInfoLines are kept
    void AddInfo(std::string line);
    const std::deque<std::string>& InfoLines() const { return infoLines; }
    void ClearInfo() { infoLines.clear(); }

    // The owner of a value that changed behind the console's back says so here; setting a value through the
    // console raises the event too.
    void NotifyPropertyChanged(const std::string& name) { OnPropertyChanged.Raise(name); }
    Event<DebugConsole, const std::string&> OnPropertyChanged;

    // The console exists for players only once unlocked (Initialize), and is drawn while visible.
    void Initialize() { initialized = true; }
    bool Initialized() const { return initialized; }
    void SetVisible(bool value) { visible = value; }
    bool Visible() const { return visible; }

private:
    void Add(DebugOption option);
    DebugOption* Lookup(std::string_view name, DebugOptionKind kind);
    const DebugOption* Lookup(std::string_view name, DebugOptionKind kind) const;

    std::vector<DebugOption> options;
    std::deque<std::string> infoLines;
    std::vector<DebugSystemInfo> systemInfo;
    bool initialized = false;
    bool visible = false;
};

}  // namespace engine::device
