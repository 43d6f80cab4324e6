/*
 * Gives each asset test a scratch content folder with an empty catalogue and removes it
 * afterwards. Tests write their files first, because the asset system is created over that folder
 * on the first call to Assets.
 */
#include "AssetTestSupport.h"

#include <fstream>
#include <unistd.h>

namespace assets_test {

AssetTest::AssetTest() {
    RegisterTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run side by side out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             ("dorvane-assets-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    content = folder / "content";
    std::filesystem::create_directories(content);
    settings.contentFolder = content;
    settings.cacheFolder = folder / "cache";
    Write("catalog.json", "{}");
    g_journal = &journal;
}

AssetTest::~AssetTest() {
    // This runs before the members are destroyed, so hooks called while the world is torn down
    // note nothing.
    g_journal = nullptr;
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void AssetTest::Write(const std::string& relative, const std::string& text) {
    const auto path = content / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

AssetSystem& AssetTest::Assets() {
    if (!system) system = &world.AddSystem<AssetSystem>(world, settings);
    return *system;
}

std::size_t AssetTest::ObjectCount() const {
    std::size_t n = 0;
    for (engine::Scene* scene : world.Scenes()) n += scene->ObjectCount();
    return n;
}

}  // namespace assets_test
