#pragma once
// The "kill-all" scripted run: once a mission scene is up it plays the mission's own player, whom the
// assault cycle runs along the path into each room in turn, and shoots the room's bandits one shot at a
// time once the player has taken position, until the mission ends. With m_StandIn (and with m_HoldFire,
// which never shoots: the real player, hidden in cover, could never be hit) it brings the scripted
// stand-in in instead of the scene's player and runs it to the rooms itself. A shot casts a ray from the player's eye at a chosen body part (the head first, then the torso,
// then the limbs) and deals the hit to the part the ray reaches, through its damage receiver, so hits,
// headshots and armour count as a weapon's would; an intact explosive prop whose blast holds a living
// bandit and no hostage is shot first. It records the rooms in order with their times, the result and the objectives' progress.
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
namespace Dorvane::Characters {
class Character;
class Player;
}
namespace engine {
class SceneObject;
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
        int shots = 0;
        int hits = 0;       // bullets that reached a body part
        int blasts = 0;     // explosive props set off
        int unseenShots = 0;  // no part in sight: dealt to the part directly, as the kill camera's bullet
        const Environment::Room* room = nullptr;  // identity only
    };
    enum class Result { Waiting, Playing, Completed, Failed };

    float m_RunSpeed = 8.0f;       // units per second of game time
    float m_ShotInterval = 0.4f;   // seconds of game time between shots
    int m_BulletDamage = 40;
    bool m_HoldFire = false;  // the stand-in runs into the rooms but never fires
    bool m_StandIn = false;   // the stand-in plays instead of the scene's player
    float m_EyeHeight = 1.6f;

    void Update() override;

    Result GetResult() const { return result; }
    bool Finished() const { return result == Result::Completed || result == Result::Failed; }
    const std::vector<RoomRecord>& Rooms() const { return rooms; }
    // The stand-in, when it plays.
    ScriptedPlayer* Player() const { return player.Get(); }
    // The mission's own player, when it plays.
    Characters::Player* RealPlayer() const { return realPlayer.Get(); }
    // The mission's record for a run's report.
    nlohmann::json Report() const;

private:
    void Attach(LevelController& controller);
    bool UsesStandIn() const { return m_StandIn || m_HoldFire; }
    // The room the player fights in now: reached, not yet cleared, and (for the real player) in free look.
    Environment::Room* FightingRoom() const;
    bool PlayerPresent() const { return player || realPlayer; }
    Environment::Room* NextRoom() const;
    void RunTowards(Environment::Room& room, float dt);
    void Fight(Environment::Room& room, float dt);
    // Each returns whether a shot was fired.
    bool ShootExplosiveNear(Environment::Room& room, const engine::SceneObject& target, RoomRecord* record);
    bool ShootAt(Characters::Character& target, RoomRecord* record);
    engine::Vec3 Eye() const;
    RoomRecord* Record(const Environment::Room& room);
    void CaptureObjectives();
    int BossesKilled() const;

    engine::Ref<LevelController> controller;
    engine::Ref<ScriptedPlayer> player;
    engine::Ref<Characters::Player> realPlayer;
    std::vector<engine::Ref<Environment::Room>> roomOrder;
    std::vector<RoomRecord> rooms;
    Result result = Result::Waiting;
    float shotCooldown = 0.0f;
    int endHealth = -1;  // the stand-in's health when the mission ended
    int endMaxHealth = 0;
    nlohmann::json objectives = nlohmann::json::array();
};

}  // namespace Dorvane::Scripted
