#pragma once
// GlWindow: an SDL2 window with an OpenGL 3.3 core context (double-buffered, 24-bit depth), current on
// the calling thread while the window lives. Opening fails with a reason (no display, no GL 3.3) rather
// than throwing, so the app can fall back to running headless.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
    std::string title = "Dorvane";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // offscreen work (benchmarks): a context without a visible window
};

class GlWindow {
public:
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return m_window; }
    void* Context() const { return m_context; }
    void Swap();
    // Framebuffer pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Dots per inch of the window's display; 0 when the system does not say.
    float Dpi() const;
    // What the context is ("4.5 (Core Profile) Mesa 22.3.6, llvmpipe").
    const std::string& Description() const { return m_description; }

private:
    GlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_description;
};

}  // namespace engine::render
