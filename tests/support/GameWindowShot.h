#pragma once
// Runs the game program in a window under a virtual display and reads back its screenshot, for the tests
// that check what a player sees.
#include "engine/render/ImageFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

bool HaveXvfbRun();
std::string ReadAll(const std::filesystem::path& path);

// A scratch folder holding a copy of the game's content; removed when the run goes.
class GameWindowShot {
public:
    GameWindowShot(const std::string& name, const std::filesystem::path& content);
    ~GameWindowShot();
    GameWindowShot(const GameWindowShot&) = delete;
    GameWindowShot& operator=(const GameWindowShot&) = delete;

    const std::filesystem::path& Dir() const { return m_Dir; }
    std::filesystem::path Content() const { return m_Dir / "content"; }
    std::filesystem::path DataDir() const { return m_Dir / "data"; }
    // Makes `scene` (a file) the copied content's boot scene.
    void BootInto(const std::filesystem::path& scene) const;
    // Runs `executable` at `size` ("960x540") for `frames` frames and reads its screenshot; on failure
    // `error` holds the program's log or the image error.
    std::optional<engine::render::ImageData> Shoot(const std::string& executable, const std::string& size, int frames,
                                               std::string& error) const;
    // The same with more of the program's flags (for example "--click 40:270,900").
    std::optional<engine::render::ImageData> Shoot(const std::string& executable, const std::string& size, int frames, std::string& error,
                                               const std::string& extraFlags) const;
    // A scripted mission (--play-level N --script NAME in `extraFlags`) shot while it still plays: the
    // frame limit then ends a run whose mission did not finish, which the program answers with status 1.
    std::optional<engine::render::ImageData> ShootMidMission(const std::string& executable, const std::string& size, int frames,
                                                         std::string& error, const std::string& extraFlags) const;

private:
    std::optional<engine::render::ImageData> Run(const std::string& executable, const std::string& size, int frames, std::string& error,
                                             const std::string& extraFlags, int expectedStatus) const;

    std::filesystem::path m_Dir;
};

}  // namespace test_support
