#pragma once
// Adds up the damage the player takes per room and per mission: each room's sum is reported when the room
// is cleared, the mission's when it is won. Nothing is reported for a failed mission.
#include "engine/core/Component.h"

#include <vector>

namespace Dorvane {

namespace Environment {
class Room;
}

class DamageTakenAnalytics : public engine::Component {
    DORVANE_OBJECT(DamageTakenAnalytics, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<DamageTakenAnalytics>&) {}
    void Start() override;
    // The player may join the mission after its first frame: it is looked for until it is there.
    void Update() override;

    int TotalDamage() const { return _totalDamage; }
    int RoomDamage() const { return _roomDamage; }

private:
    void WatchPlayer();
    void OnDamageReceived(int amount);
    void OnRoomStarted(Environment::Room& room);
    void OnRoomComplete();
    void OnMissionCompleted();

    int _totalDamage = 0;
    int _roomDamage = 0;
    int _currentLevelNumber = 0;
    int _currentRoomNumber = 0;
    bool _watchingPlayer = false;
    std::vector<const Environment::Room*> _watchedRooms;
};

}  // namespace Dorvane
