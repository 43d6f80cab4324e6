#include "engine/render/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine::render {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
    // Without a Wayland display SDL's Wayland driver would still probe and print its own complaint
    // (XDG_RUNTIME_DIR) before we can say what happens; a driver the user chose is left alone.
    if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER") && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen,dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> window(new GlWindow());
    // Without a display SDL may still offer a window nobody can see (its offscreen or dummy driver): fine
    // for offscreen work, but a game window there would run unseen, so it counts as no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
        error = "no display (only SDL's " + driver + " video driver is available)";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, flags);
    if (window->m_window == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;  // the destructor gives the video subsystem back
    }
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (window->m_context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // the app paces frames itself
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->m_description = std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
    return window;
}

GlWindow::~GlWindow() {
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::Swap() { SDL_GL_SwapWindow(m_window); }

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

float GlWindow::Dpi() const {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi;
}

}  // namespace engine::render
