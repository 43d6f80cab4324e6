#pragma once
// Captures the main camera's view as a PNG file. The pixels come from the world's renderer, or from a
// capture source set in its place; headless runs have neither, so a capture there is empty and says why.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SimpleScreenshotHelper {
public:
    SimpleScreenshotHelper() = delete;

    // One rendered frame of the main camera: rows bottom-up, 3 bytes (RGB) per pixel.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
    };
    using CaptureSource = std::function<std::optional<Frame>()>;
    static void SetCaptureSource(CaptureSource source);

    // <data directory>/Screenshots/
    static const std::string& DefaultPath();

    // The main camera's view as PNG bytes; empty (with a warning) when nothing can render it.
    static std::vector<std::uint8_t> CaptureScreen();
    // Writes `location` + "Screenshot" (+ "_HH:MM:SS" of scaled play time) + ".png". Logs
    // "ScreenShot Saved : " and the path; a file that cannot be written throws std::filesystem::filesystem_error.
    static void SaveScreenShot(const std::vector<std::uint8_t>& bytes, const std::string& location, bool addTimeStamp);
    static void SaveScreenshot(const std::vector<std::uint8_t>& bytes, const std::string& location, std::string& savePath,
                               bool addTimeStamp);
    // Captures into DefaultPath() (created when missing) with a time stamp; nothing without a capture.
    static void QuickScreenshot();

    // PNG bytes of a frame (rows bottom-up, as the renderer reads them).
    static std::vector<std::uint8_t> EncodePng(const Frame& frame);
};
