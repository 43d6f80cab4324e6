// The content loader: one file of a content folder (a scene, an object template or a data asset, by
// the first byte) validated as `dorvane-tools validate` does. A bad file is a list of ContentErrors;
// nothing else may escape, crash or be undefined.
#include "engine/app/Engine.h"
#include "engine/assets/ValidateContent.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameModule.h"

namespace {

const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path folder = [] {
        dorvane_fuzz::QuietLogs();
        engine::RegisterEngineTypes();
        Dorvane::MakeGameModule()->RegisterTypes();
        const std::filesystem::path made = dorvane_fuzz::ScratchDirectory() / "content";
        dorvane_fuzz::WriteFile(made / "catalog.json", "{\"entries\": {}}\n");
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = ContentFolder();
    if (size == 0) return 0;
    static const char* const kFiles[] = {"scenes/Fuzz.scene.json", "templates/Fuzz.json", "assets/Fuzz.json"};
    const std::size_t kind = data[0] % 3;
    std::error_code ec;
    for (const char* sub : {"scenes", "templates", "assets"}) std::filesystem::remove_all(folder / sub, ec);
    dorvane_fuzz::WriteFile(folder / kFiles[kind], dorvane_fuzz::AsText(data + 1, size - 1));
    (void)engine::ValidateContent(folder);
    return 0;
}
