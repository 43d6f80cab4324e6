#pragma once
// The debug console page drawn with Dear ImGui over the game: one collapsible section per category with
// its toggles, buttons and int/float fields, and the info lines below. It reads and changes the
// console model (engine/device) only through the model's own calls, so every change raises its events.
#include <memory>
#include <string>

union SDL_Event;

namespace engine::device {
class DebugConsole;
}

namespace engine::render {

class GlWindow;

class DebugConsoleOverlay {
public:
    // nullptr with `error` when ImGui's backends cannot start on this window.
    static std::unique_ptr<DebugConsoleOverlay> Create(GlWindow& window, std::string& error);
    ~DebugConsoleOverlay();
    DebugConsoleOverlay(const DebugConsoleOverlay&) = delete;
    DebugConsoleOverlay& operator=(const DebugConsoleOverlay&) = delete;

    // Feeds ImGui; true when the console is showing and ImGui wants this event for itself.
    bool ProcessEvent(const SDL_Event& event, bool consoleVisible);
    // Builds and draws the page into the window's framebuffer (nothing while the console is hidden).
    void Draw(device::DebugConsole& console);
    // A page over the whole window that says why the game cannot go on (a content error).
    void DrawStopMessage(const std::string& title, const std::string& text);

private:
    DebugConsoleOverlay() = default;
    bool m_sdl = false, m_gl = false;
};

}  // namespace engine::render
