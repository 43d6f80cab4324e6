#pragma once
// What the game layer plugs into the engine's app: its types, its systems, where it boots, and what it
// adds to a run's report. The engine never names a game type; app/main.cpp hands it the game's module.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
struct RunOptions;

class GameModule {
public:
    virtual ~GameModule() = default;
    // Reflected component and asset types, enums.
    virtual void RegisterTypes() {}
    // After the engine's systems exist, before the boot scene loads.
    virtual void Install(Engine& /*engine*/, const RunOptions& /*options*/) {}
    // The scripted players `--script` can name, with what each does.
    virtual std::vector<std::pair<std::string, std::string>> Scripts() const { return {}; }
    // The scene the game starts in.
    virtual std::string BootScene() const { return "Boot"; }
    // Once per frame after the world's frame (headless scripts, autoplay).
    virtual void AfterFrame(Engine& /*engine*/) {}
    // True when a headless run has done what it was asked (autoplay finished, a mission ended).
    virtual bool Finished(const Engine& /*engine*/) const { return false; }
    // Extra report fields.
    virtual void WriteReport(const Engine& /*engine*/, nlohmann::json& /*report*/) const {}
    // Exit status for a finished run (0: success).
    virtual int ExitCode(const Engine& /*engine*/) const { return 0; }
};

}  // namespace engine
