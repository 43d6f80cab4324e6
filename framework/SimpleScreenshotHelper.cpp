/*
 * Turns a rendered frame into PNG bytes and writes them to disk. QuickScreenshot runs the whole
 * path: CaptureScreen obtains a frame from the replaceable source or the current world's renderer,
 * EncodePng compresses it in memory, and SaveScreenshot builds the file name and writes it. An
 * empty byte vector is the sign of a failed capture, while a failed write throws.
 */
#include "framework/SimpleScreenshotHelper.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {
SimpleScreenshotHelper::CaptureSource& Source() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // other files' statics are initialised.
    static SimpleScreenshotHelper::CaptureSource source;
    return source;
}
const engine::StaticResetRegistration resetSource{"KorvaKit.SimpleScreenshotHelper", [] { Source() = {}; }};

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Appends rather than assigns, because the encoder may deliver its output in several pieces.
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

void SimpleScreenshotHelper::SetCaptureSource(CaptureSource source) { Source() = std::move(source); }

const std::string& SimpleScreenshotHelper::DefaultPath() {
    // The trailing slash is needed because SaveScreenshot joins the location and the file name as
    // plain text.
    static const std::string path = (engine::DefaultDataDirectory() / "Screenshots").string() + "/";
    return path;
}

std::vector<std::uint8_t> SimpleScreenshotHelper::EncodePng(const Frame& frame) {
    std::vector<std::uint8_t> png;
    // Three bytes per pixel are required, so a 2 by 2 frame needs at least 12. Widening before the
    // multiplication keeps large sizes from overflowing int.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3u)
        return png;
    // Frames arrive bottom row first while PNG stores the top row first, so the writer has to flip
    // them.
    stbi_flip_vertically_on_write(1);
    stbi_write_png_to_func(AppendBytes, &png, frame.width, frame.height, 3, frame.rgb.data(), frame.width * 3);
    return png;
}

std::vector<std::uint8_t> SimpleScreenshotHelper::CaptureScreen() {
    std::optional<Frame> frame;
    // A source that is set replaces the renderer entirely: if it returns no frame, the renderer is
    // not tried.
    if (Source()) {
        frame = Source()();
    } else if (engine::World* world = engine::World::CurrentOrNull()) {
        // The window's renderer keeps its last frame of the main camera.
        auto* renderSystem = world->GetSystem<engine::RenderSystem>();
        engine::render::Renderer* renderer = renderSystem ? renderSystem->GetRenderer() : nullptr;
        if (renderer)
            if (auto captured = renderer->Capture()) frame = Frame{captured->width, captured->height, std::move(captured->rgb)};
    }
    if (!frame) {
        engine::log::Warning("Screenshot: nothing renders the main camera (no window), so nothing was captured");
        return {};
    }
    return EncodePng(*frame);
}

void SimpleScreenshotHelper::SaveScreenShot(const std::vector<std::uint8_t>& bytes, const std::string& location,
                                            bool addTimeStamp) {
    std::string ignored;
    SaveScreenshot(bytes, location, ignored, addTimeStamp);
}

void SimpleScreenshotHelper::SaveScreenshot(const std::vector<std::uint8_t>& bytes, const std::string& location,
                                            std::string& savePath, bool addTimeStamp) {
    std::string path = location + "Screenshot";
    if (addTimeStamp) {
        engine::World* world = engine::World::CurrentOrNull();
        const auto seconds = static_cast<long long>(world ? world->GetTime().TimeSinceStart() : 0.0);
        // Hours wrap at 24, so 90061 seconds (25 h 1 min 1 s) gives "_01:01:01"; without a world
        // the stamp is "_00:00:00".
        path += fmt::format("_{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    }
    path += ".png";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::filesystem::filesystem_error("cannot write the screenshot", std::filesystem::path(path),
                                                std::make_error_code(std::errc::io_error));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing flushes the buffered bytes, so a write that fails late, as on a full disk, shows up
    // only in this second check. savePath is assigned after it and so keeps its old value on
    // failure.
    if (!file)
        throw std::filesystem::filesystem_error("cannot write the screenshot", std::filesystem::path(path),
                                                std::make_error_code(std::errc::io_error));
    savePath = path;
    engine::log::Info("ScreenShot Saved : {}", path);
}

void SimpleScreenshotHelper::QuickScreenshot() {
    std::vector<std::uint8_t> png = CaptureScreen();
    if (png.empty()) return;
    // An output stream does not create missing folders, so this must come before the save.
    std::filesystem::create_directories(DefaultPath());
    SaveScreenShot(png, DefaultPath(), true);
}
