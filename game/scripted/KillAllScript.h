#pragma once
// The "kill-all" scripted run: once a mission scene is up it brings a stand-in player in, runs it along
// the path into each room in turn, kills the room's bandits one shot at a time through their health
// (counting each shot, hit and headshot on the objectives) and waits for the room to complete, until the
// mission ends. It records the rooms in order with their times, the result and the objectives' progress.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Dorvane {
class LevelController;
}
namespace Dorvane::Environment {
class Room;
}

namespace Dorvane::Scripted {

class ScriptedPlayer;

class KillAllScript : public engine::Component {
    DORVANE_OBJECT(KillAllScript, engine::Component)

public:
    struct RoomRecord {
        std::string name;
        double reachedAt = 0.0;    // seconds of game time
        double completedAt = -1.0;
        double realSeconds = 0.0;  // reached to completed, unscaled
        double reachedAtReal = 0.0;
        int banditsKilled = 0;
        const Environment::Room* room = nullptr;  // identity only
    };
    enum class Result { Waiting, Playing, Completed, Failed };

    float m_RunSpeed = 8.0f;       // units per second of game time
    float m_ShotInterval = 0.4f;   // seconds of game time between kills

    void Update() override;

    Result GetResult() const { return result; }
    bool Finished() const { return result == Result::Completed || result == Result::Failed; }
    const std::vector<RoomRecord>& Rooms() const { return rooms; }
    ScriptedPlayer* Player() const { return player.Get(); }
    // The mission's record for a run's report.
    nlohmann::json Report() const;

private:
    void Attach(LevelController& controller);
    Environment::Room* NextRoom() const;
    void RunTowards(Environment::Room& room, float dt);
    void Fight(Environment::Room& room, float dt);
    RoomRecord* Record(const Environment::Room& room);
    void CaptureObjectives();
    int BossesKilled() const;

    engine::Ref<LevelController> controller;
    engine::Ref<ScriptedPlayer> player;
    std::vector<engine::Ref<Environment::Room>> roomOrder;
    std::vector<RoomRecord> rooms;
    Result result = Result::Waiting;
    float shotCooldown = 0.0f;
    nlohmann::json objectives = nlohmann::json::array();
};

}  // namespace Dorvane::Scripted
