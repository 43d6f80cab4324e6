#pragma once
// The "kill-all" scripted run: once a mission scene is up, the bot (game/bot) plays the mission's own
// player through its input actions: the assault cycle runs the player along the path into each room,
// and the bot fights from the player's cover until the mission is won or lost. With m_HoldFire the bot
// only looks out and never shoots, so the bandits win. The script records the rooms in order with their
// times and the shots, hits, headshots and damage taken in each, the result and the objectives' progress.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/bot/BotTally.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Dorvane {
class LevelController;
}
namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::Characters {
class Player;
}
namespace Dorvane::Bot {
class PlayerBot;
}

namespace Dorvane::Scripted {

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
        Bot::ShotCounts atStart;  // the bot's counts when the room was reached
        Bot::ShotCounts counts;   // what happened in the room (until the next one is reached)
        const Environment::Room* room = nullptr;  // identity only
    };
    enum class Result { Waiting, Playing, Completed, Failed };

    // The bot's seed (the run's --seed).
    std::uint32_t m_Seed = 1;
    bool m_HoldFire = false;

    void Awake() override;
    void Update() override;

    Result GetResult() const { return result; }
    bool Finished() const { return result == Result::Completed || result == Result::Failed; }
    const std::vector<RoomRecord>& Rooms() const { return rooms; }
    // The mission's own player, once found.
    Characters::Player* Player() const { return player.Get(); }
    Bot::PlayerBot* GetBot() const { return bot.Get(); }
    // The mission's record for a run's report.
    nlohmann::json Report() const;

private:
    void Attach(LevelController& controller);
    RoomRecord* Record(const Environment::Room& room);
    void CloseRoom();
    void CaptureEnd();
    int BossesKilled() const;

    engine::Ref<LevelController> controller;
    engine::Ref<Characters::Player> player;
    engine::Ref<Bot::PlayerBot> bot;
    std::vector<engine::Ref<Environment::Room>> roomOrder;
    std::vector<RoomRecord> rooms;
    Result result = Result::Waiting;
    int endHealth = -1;  // the player's health when the mission ended
    int endMaxHealth = 0;
    Bot::ShotCounts endCounts;
    nlohmann::json objectives = nlohmann::json::array();
};

}  // namespace Dorvane::Scripted
