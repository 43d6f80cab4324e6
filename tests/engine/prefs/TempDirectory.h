/*
 * Constructing the object makes the directory through mkdtemp, and destroying it deletes the whole
 * tree, so Path() is good only while the object lives.
 */
#pragma once
// A fresh directory per test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::testing_support {

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-prefs-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, hence the writable data()
        // buffer.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDirectory() {
        // The error_code overload reports filesystem errors without throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the same directory a second time, under the other object's feet.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace engine::testing_support
