/*
 * Checks how the default data directory is chosen from environment variables, which a scoped
 * helper overrides and then restores.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change, since setenv may invalidate the pointer getenv returned. An
        // empty optional records that the variable was not set, so the destructor clears it again.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataDirectory, FollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path("/data/xdg/dorvane"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path("/home/player/.local/share/dorvane"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // invalid by the XDG rules: ignored
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path("/home/player/.local/share/dorvane"));
    }
}

}  // namespace
}  // namespace engine
