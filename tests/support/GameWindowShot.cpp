/*
 * Runs the game program under xvfb-run on a private copy of its content and returns the screenshot
 * it wrote. The constructor makes the scratch folder, BootInto may swap the boot scene in the
 * copy, and the Shoot variants all end in Run, differing in the flags passed and the exit status
 * they expect. The screenshot, log and status files pass through the scratch folder, which the
 * destructor removes.
 */
#include "tests/support/GameWindowShot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace test_support {

namespace fs = std::filesystem;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty string, so a missing log does not hide the status in
// the error text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameWindowShot::GameWindowShot(const std::string& name, const fs::path& content)
    : m_Dir(fs::temp_directory_path() / ("dorvane-" + name + "-" + std::to_string(::getpid()))) {
    // The process id keeps parallel programs apart, but two objects of the same name in one
    // process share a folder, and the later one empties it here.
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    fs::copy(content, Content(), fs::copy_options::recursive);
}

GameWindowShot::~GameWindowShot() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_Dir, ignored);
}

void GameWindowShot::BootInto(const fs::path& scene) const {
    fs::copy_file(scene, Content() / "scenes" / "Boot.scene.json", fs::copy_options::overwrite_existing);
}

std::optional<engine::render::ImageData> GameWindowShot::Shoot(const std::string& executable, const std::string& size, int frames,
                                                              std::string& error) const {
    return Shoot(executable, size, frames, error, "");
}

std::optional<engine::render::ImageData> GameWindowShot::Shoot(const std::string& executable, const std::string& size, int frames,
                                                              std::string& error, const std::string& extraFlags) const {
    return Run(executable, size, frames, error, extraFlags, 0);
}

std::optional<engine::render::ImageData> GameWindowShot::ShootMidMission(const std::string& executable, const std::string& size, int frames,
                                                                        std::string& error, const std::string& extraFlags) const {
    // Status 1 is the expected answer here, so a mission that finishes with status 0 before the
    // frame limit counts as a failure.
    return Run(executable, size, frames, error, extraFlags, 1);
}

std::optional<engine::render::ImageData> GameWindowShot::Run(const std::string& executable, const std::string& size, int frames,
                                                            std::string& error, const std::string& extraFlags, int expectedStatus) const {
    const fs::path shot = m_Dir / "shot.png";
    const fs::path log = m_Dir / "log.txt";
    const fs::path statusFile = m_Dir / "status";
    // Results of an earlier run are deleted first, or a run that died early could be judged by the
    // old status and picture.
    fs::remove(shot);
    fs::remove(statusFile);
    // A display number of this process's own keeps parallel test programs off each other's server; the
    // graphics driver's own leaks are not ours to report. The game's own status is written down inside
    // the display's run: xvfb-run answers with its own when cleaning up its scratch files fails.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ") + std::to_string(100 + ::getpid() % 4000) +
                                " -s '-screen 0 1280x1024x24' sh -c '\"$0\" \"$@\"; echo $? > \"" + statusFile.string() + "\"' '" +
                                executable + "' --content '" + Content().string() + "' --data-dir '" + DataDir().string() + "' --size " + size +
                                " --screenshot '" + shot.string() + "' --frames " + std::to_string(frames) + " " + extraFlags + " > '" +
                                log.string() + "' 2>&1";
    std::system(command.c_str());
    // Stays -1 when the status file is missing or empty, which matches neither expected status and
    // so reports the log.
    int status = -1;
    std::ifstream(statusFile) >> status;
    if (status != expectedStatus) {
        error = "the game program exited with status " + std::to_string(status) + " (expected " + std::to_string(expectedStatus) +
                "):\n" + ReadAll(log);
        return std::nullopt;
    }
    return engine::render::ReadImageFile(shot, error);
}

}  // namespace test_support
