#pragma once
// engine::testing: a whole engine for a test, with an in-memory preference store, recording services and
// a manual clock. Step frames, run until a condition holds, load scenes from a content folder.
//
//   engine::testing::Harness h;                  // content/ of the source tree
//   h.LoadScene("Mission_01");
//   ASSERT_TRUE(h.RunUntil([&] { return done; }, 600));
#include "engine/app/Engine.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine::testing {

struct HarnessOptions {
    std::filesystem::path contentDir;  // empty: the project's content/ folder
    std::uint64_t seed = 1;            // tests are reproducible by default
    double frameSeconds = 1.0 / 60.0;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& GetEngine() { return *m_engine; }
    World& GetWorld() { return m_engine->GetWorld(); }
    Time& GetTime() { return m_engine->GetWorld().GetTime(); }
    AssetSystem& Assets() { return m_engine->Assets(); }
    device::RecordingServices& Services() { return *m_engine->Recording(); }

    Scene& LoadScene(const std::string& nameOrKey);
    Scene& LoadSceneAdditive(const std::string& nameOrKey);

    // Steps frames of the configured length on the manual clock (scaled time follows the time scale).
    void Step(int frames = 1);
    // Steps until at least this much unscaled time has passed.
    void StepSeconds(double seconds);
    // Steps until `done` holds; false if it still does not after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    double FrameSeconds() const { return m_options.frameSeconds; }

    // The project's content folder (compiled in).
    static std::filesystem::path ProjectContent();

private:
    HarnessOptions m_options;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace engine::testing
