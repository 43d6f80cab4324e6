/*
 * Builds an engine for a test from the given options and drives it by hand. StepSeconds and
 * RunUntil both advance through Step, so the frame length is the same throughout a run.
 */
#include "engine/testing/Harness.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Services.h"

#include <cmath>

#ifndef DORVANE_SOURCE_CONTENT_DIR
#define DORVANE_SOURCE_CONTENT_DIR "content"
#endif

namespace engine::testing {

std::filesystem::path Harness::ProjectContent() { return DORVANE_SOURCE_CONTENT_DIR; }

Harness::Harness(HarnessOptions options) : m_options(std::move(options)) {
    EngineConfig config;
    config.contentDir = m_options.contentDir.empty() ? ProjectContent() : m_options.contentDir;
    config.inMemoryPrefs = true;
    config.recordingServices = true;
    config.seed = m_options.seed;
    // Cleared before the engine exists, so that messages logged while it is built still count.
    log::ResetCounters();
    m_engine = std::make_unique<Engine>(config);
}

Harness::~Harness() {
    m_engine.reset();
    random::Unseed();
}

Scene& Harness::LoadScene(const std::string& nameOrKey) { return Assets().LoadScene(nameOrKey, LoadSceneMode::Single); }

Scene& Harness::LoadSceneAdditive(const std::string& nameOrKey) {
    return Assets().LoadScene(nameOrKey, LoadSceneMode::Additive);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->Frame(m_options.frameSeconds);
}

void Harness::StepSeconds(double seconds) {
    // The small margin stops rounding in the summed frame times from costing an extra frame.
    const double end = GetTime().UnscaledTime() + seconds - 1e-9;
    while (GetTime().UnscaledTime() < end) Step();
}

bool Harness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // Catches a condition met by the last frame; with maxFrames 0 this is the one check made.
    return done();
}

}  // namespace engine::testing
