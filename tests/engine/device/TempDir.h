/*
 * Gives a test a real directory to work in, with names resolved against it. Write replaces a file
 * and Read returns its whole text, so tests can plant input and inspect what the code under test
 * left behind. Objects that use the files should be declared after the directory, so that they are
 * gone before it is removed.
 */
#pragma once
// A fresh directory under the system's temp directory, removed with everything in it at the end.
#include <random>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::device::testing {

class TempDir {
public:
    TempDir() {
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::ostringstream name;
            name << "dorvane-device-" << std::hex << std::random_device{}() << attempt;
            // Returns false if the name already exists, so an existing directory is never taken
            // over; the loop then tries another name.
            if (std::filesystem::create_directory(base / name.str())) {
                path = base / name.str();
                return;
            }
        }
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would remove the same directory a second time, while the other object might still be
    // using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    void Write(const std::string& name, const std::string& text) const {
        // Binary mode here and in Read keeps line endings unchanged, so tests can compare text
        // exactly.
        std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path;
};

}  // namespace engine::device::testing
