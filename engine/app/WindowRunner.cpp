/*
 * Runs the game in an SDL window, for a player, for a scripted run or for a screenshot.
 * RunWindowed opens the window and renderer, then loops: WindowSession hands SDL events to the
 * input system, the engine steps, and the session presents the picture. The session links the
 * world's render system to the renderer, so it must end before the renderer is freed. Content
 * errors leave the loop for a stop page, and the run ends with the same summary functions as a
 * headless one.
 */
#include "engine/app/WindowRunner.h"

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/GameModule.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/device/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/reflect/ReportedContentErrors.h"
#include "engine/render/DebugConsoleOverlay.h"
#include "engine/render/GlWindow.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Screenshot runs step by this amount whatever the machine's speed, so the same frame count gives
// the same simulated time.
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;
constexpr double kLongestFrame = 0.25;  // a stall (a drag of the window, a debugger) is not replayed as time
constexpr int kDefaultFrameRate = 60;

// Screen sizes in framebuffer pixels: input, the UI, the cameras and the device all see the same one.
struct Screen {
    // On a high-density display a 540x960 window can have a 1080x1920 framebuffer, which makes
    // both scales 2. The scales divide by at least 1, so a window size of 0 does no harm to the
    // division.
    int windowWidth = 1, windowHeight = 1, width = 1, height = 1;
    float ScaleX() const { return static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1)); }
    float ScaleY() const { return static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1)); }
};

// Ties one window to the engine for the length of a run. It owns none of the objects it is given;
// they must all outlive it.
class WindowSession {
public:
    WindowSession(Engine& engine, render::GlWindow& window, render::Renderer& renderer, render::DebugConsoleOverlay* overlay)
        : m_engine(engine), m_window(window), m_renderer(renderer), m_overlay(overlay) {
        m_render = &RenderSystem::Install(engine.GetWorld());
        m_render->SetRenderer(&m_renderer);
        // May be null when the world has no input system, hence the checks before each feed.
        m_input = InputSystem::Of(engine.GetWorld());
        // Last, because it passes the first screen size to the render and input systems looked up
        // above.
        Resize();
    }
    // The render system stays in the world after the session, while the renderer is freed at the
    // end of RunWindowed; without this it would keep a dangling pointer.
    ~WindowSession() { m_render->SetRenderer(nullptr); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Handles every pending event; false once the window was closed.
    bool PollEvents() {
        SDL_Event e;
        // Closing does not cut the loop short: the remaining events are still handled, and the
        // caller learns of it afterwards.
        bool running = true;
        while (SDL_PollEvent(&e)) {
            // Looked up for each event, because an earlier event in the same batch may have shown
            // or hidden the console.
            device::DebugConsole* console = m_engine.Services().debugConsole.get();
            const bool consoleVisible = console && console->Visible();
            // The overlay sees an event first, and one it takes does not reach the game.
            if (m_overlay && m_overlay->ProcessEvent(e, consoleVisible)) continue;
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_input) FeedSdlEvent(*m_input, SdlFocusEvent{false});
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Key repeats are left out, or holding the key would flicker the console. The
                    // press that toggles it is kept from the game; with a console that is not
                    // initialized it goes on as an ordinary key.
                    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_GRAVE && console &&
                        console->Initialized()) {  // a console nobody unlocked is not there for the player
                        console->SetVisible(!console->Visible());
                        break;
                    }
                    if (m_input)
                        FeedSdlEvent(*m_input, SdlKeyboardEvent{static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0});
                    break;
                case SDL_MOUSEMOTION:
                    // Positions and movements both arrive in window units and are scaled to
                    // framebuffer pixels. SDL can also turn touches into mouse events; the last
                    // field marks those, so the receiver can tell them from a real mouse.
                    if (m_input)
                        FeedSdlEvent(*m_input, SdlMouseMotionEvent{X(e.motion.x), Y(e.motion.y), X(e.motion.xrel), Y(e.motion.yrel),
                                                                   e.motion.which == SDL_TOUCH_MOUSEID});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (m_input)
                        FeedSdlEvent(*m_input, SdlMouseButtonEvent{e.button.button, e.type == SDL_MOUSEBUTTONDOWN, X(e.button.x),
                                                                   Y(e.button.y), e.button.which == SDL_TOUCH_MOUSEID});
                    break;
                case SDL_MOUSEWHEEL:
                    if (m_input)
                        FeedSdlEvent(*m_input, SdlMouseWheelEvent{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y),
                                                                  e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // SDL gives finger positions as fractions of the window from 0 to 1, so they
                    // skip the pixel scaling the mouse gets.
                    SdlTouchFingerEvent t;
                    t.type = e.type == SDL_FINGERDOWN ? SdlTouchFingerEvent::Type::Down
                             : e.type == SDL_FINGERUP ? SdlTouchFingerEvent::Type::Up
                                                      : SdlTouchFingerEvent::Type::Motion;
                    t.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
                    t.x = e.tfinger.x;
                    t.y = e.tfinger.y;
                    if (m_input) FeedSdlEvent(*m_input, t);
                    break;
                }
                default: break;
            }
        }
        return running;
    }

    // The overlay is drawn after the game's picture to lie on top, and the swap comes last to show
    // both.
    void Present() {
        m_renderer.Present(m_screen.width, m_screen.height);
        if (m_overlay)
            if (device::DebugConsole* console = m_engine.Services().debugConsole.get()) m_overlay->Draw(*console);
        m_window.Swap();
    }

    // The game cannot go on: the world stops and the window says why, until it is closed (a scripted or
    // screenshot run draws the page once and ends).
    // Returns the page as drawn.
    render::CapturedFrame ShowContentErrors(bool untilClosed) {
        std::string text;
        for (const ContentError& error : ReportedContentErrors()) text += std::string(error.what()) + "\n\n";
        render::CapturedFrame shown;
        // The page is redrawn about twenty times a second, so it follows a resize, and PollEvents
        // notices the closing. The engine's Frame is not called here, which is what holds the
        // world still.
        do {
            m_renderer.Present(m_screen.width, m_screen.height);
            if (m_overlay) m_overlay->DrawStopMessage("The game cannot go on: its content has an error", text);
            // Read before the swap, since the back buffer's content is undefined after it.
            shown = render::Renderer::CaptureWindow(m_screen.width, m_screen.height);
            m_window.Swap();
            if (!untilClosed) break;
            SDL_Delay(50);
        } while (PollEvents());
        return shown;
    }

private:
    // Rounds to the nearest pixel: at a scale of 1.5, x = 101 becomes 151.5 and then 152.
    int X(int x) const { return static_cast<int>(std::lround(static_cast<float>(x) * m_screen.ScaleX())); }
    int Y(int y) const { return static_cast<int>(std::lround(static_cast<float>(y) * m_screen.ScaleY())); }

    // Fetches the window and framebuffer sizes afresh and passes the framebuffer one on, so all
    // receivers change together. X and Y use the new scale from the next event on.
    void Resize() {
        m_window.WindowSize(m_screen.windowWidth, m_screen.windowHeight);
        m_window.DrawableSize(m_screen.width, m_screen.height);
        const float dpi = m_window.Dpi();
        m_render->SetScreenSize(m_screen.width, m_screen.height);
        if (m_input) FeedSdlEvent(*m_input, SdlWindowSizeEvent{m_screen.width, m_screen.height, dpi});
        // Other kinds of device info, such as a test's fake, fail the cast and keep their own
        // screen values.
        if (auto* info = dynamic_cast<device::DesktopDeviceInfo*>(m_engine.Services().deviceInfo.get()))
            info->SetScreen(m_screen.width, m_screen.height, dpi);
    }

    Engine& m_engine;
    render::GlWindow& m_window;
    render::Renderer& m_renderer;
    render::DebugConsoleOverlay* m_overlay;
    RenderSystem* m_render = nullptr;
    InputSystem* m_input = nullptr;
    Screen m_screen;
};

// Takes an empty frame as a failure of its own, so a run that drew nothing does not pass for a
// written screenshot.
bool WriteScreenshot(std::optional<render::CapturedFrame> frame, const std::string& path) {
    if (!frame) {
        log::Error("screenshot {}: nothing was rendered", path);
        return false;
    }
    render::ImageData image;
    image.width = frame->width;
    image.height = frame->height;
    image.channels = 3;
    image.pixels.resize(frame->rgb.size());
    // Three bytes per pixel without padding: a frame 540 wide has rows of 1620 bytes. In the copy
    // below, a 960-high image takes its row 0 from source row 959.
    const std::size_t row = static_cast<std::size_t>(frame->width) * 3u;
    for (int y = 0; y < frame->height; ++y)  // GL rows run bottom-up, PNG rows top-down
        std::copy_n(frame->rgb.data() + static_cast<std::size_t>(frame->height - 1 - y) * row, row,
                    image.pixels.data() + static_cast<std::size_t>(y) * row);
    std::string error;
    if (!render::WritePngFile(path, image, error)) {
        log::Error("screenshot: {}", error);
        return false;
    }
    log::Info("screenshot written to {}", path);
    return true;
}

}  // namespace

// Without a window or renderer it returns early with the reason in result.error, before the boot
// scene loads or the sound device is touched. After that point each path fills in the summary.
WindowRunResult RunWindowed(Engine& engine, GameModule& game, const RunOptions& options) {
    WindowRunResult result;
    RegisterRenderTypes();
    const bool screenshot = !options.screenshotPath.empty();
    render::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = screenshot;
    auto window = render::GlWindow::Open(windowOptions, result.error);
    if (!window) return result;
    render::RendererOptions rendererOptions;
    rendererOptions.contentDirectory = engine.Config().contentDir;
    auto renderer = render::Renderer::Create(rendererOptions, result.error);
    if (!renderer) return result;
    result.opened = true;
    engine.UseDeviceAudio();
    log::Info("window {}x{}, OpenGL {}", options.width, options.height, window->Description());
    std::string overlayError;
    auto overlay = render::DebugConsoleOverlay::Create(*window, overlayError);
    // The overlay is optional; the session takes a null one and runs without a console.
    if (!overlay) log::Warning("debug console unavailable: {}", overlayError);

    // Declared outside the block because the screenshot is written after the session has ended.
    std::optional<render::CapturedFrame> stopPage;
    {
        WindowSession session(engine, *window, *renderer, overlay.get());
        try {
            engine.Assets().LoadScene(game.BootScene());
        } catch (const ContentError& e) {
            ReportContentError(e);
        }
        if (!options.clicks.empty()) {
            // The mouse of a scripted window run; the input system counts y up from the bottom.
            auto mouse = std::make_shared<ScriptedInputSource>();
            for (const ScriptedClick& click : options.clicks) {
                // A click at y = 100 in a window 960 high becomes 860. The mouse is moved there in
                // the same frame, before the button goes down.
                const Vec2 at{static_cast<float>(click.x), static_cast<float>(options.height - click.y)};
                mouse->MouseMove(click.frame, at).Click(click.frame, at);
            }
            if (auto* input = engine.GetWorld().GetSystem<InputSystem>()) input->AddSource(mouse);
        }

        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
        double last = now();
        double nextFrame = last;
        // A player's window stays open until closed; only a scripted run ends when the game says it is done.
        const bool scripted = options.autoplay || !options.script.empty();
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            // Tested at the top, so a boot scene that failed to load runs no frame, and an error
            // from the last frame stops the next.
            if (!ReportedContentErrors().empty()) break;
            if (!session.PollEvents()) break;
            double delta = kScreenshotFrameSeconds;
            if (!screenshot) {
                const double t = now();
                // A stall of 3 seconds reaches the game as 0.25, and the lower bound keeps time
                // from running backwards.
                delta = std::clamp(t - last, 0.0, kLongestFrame);
                last = t;
            }
            try {
                engine.Frame(delta);
                game.AfterFrame(engine);
            } catch (const ContentError& e) {
                ReportContentError(e);
            }
            session.Present();
            // Asked after presenting, so the frame in which the script finished is still shown.
            if (scripted && game.Finished(engine)) break;
            // Screenshot runs do not wait between frames, as their time does not depend on the
            // clock.
            if (screenshot) continue;
            const int rate = engine.GetWorld().GetTime().TargetFrameRate();
            // The schedule advances by whole steps and not from the current time, so a sleep that
            // ran long shortens the next one. At 60 frames a second a step is 16.67 ms; after 5 ms
            // of work the wait is 11.67 ms, cut to 11. When late by up to a quarter second the
            // loop runs without sleeping until it has caught up.
            nextFrame += 1.0 / static_cast<double>(rate > 0 ? rate : kDefaultFrameRate);
            const double wait = nextFrame - now();
            if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            else if (wait < -kLongestFrame) nextFrame = now();  // far behind: start the schedule again
        }
        // The page waits to be closed just in a plain player's window; a scripted, screenshot or
        // counted run draws it once, so that it can end by itself.
        if (!ReportedContentErrors().empty()) stopPage = session.ShowContentErrors(!scripted && !screenshot && options.frames < 0);
    }

    // One of the two builds the summary. It comes before the screenshot, whose failure can then
    // turn a 0 into 1 but leaves a content error's 2 alone.
    if (!StopForContentErrors(engine, game, result.summary)) FinishRun(engine, game, result.summary);
    // After a content error the picture is the stop page, otherwise the renderer's own capture,
    // which is why the renderer must still be alive here.
    if (screenshot && !WriteScreenshot(stopPage ? stopPage : renderer->Capture(), options.screenshotPath) && result.summary.exitCode == 0) result.summary.exitCode = 1;
    // Torn down in reverse order of creation: the overlay and renderer were set up on the window's
    // OpenGL context and must go before it.
    overlay.reset();
    renderer.reset();
    window.reset();
    return result;
}

}  // namespace engine
