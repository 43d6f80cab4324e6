/*
 * Each hit on the player feeds two running sums, one for the current room and one for the mission.
 * A room start zeroes the room sum and notes the room number, the room's completion reports that
 * sum, and the mission's completion reports the total. The player is searched for each frame until
 * found, and hits before that are not counted.
 */
#include "game/flow/DamageTakenAnalytics.h"

#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"
#include "game/services/AnalyticsController.h"

#include <algorithm>
#include <string>

namespace Dorvane {

void DamageTakenAnalytics::Start() {
    _currentLevelNumber = LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 0;
    WatchPlayer();
    if (LevelController* controller = LevelController::Instance()) {
        Listen(controller->OnRoomStarted, [this](Environment::Room& room) { OnRoomStarted(room); });
        Listen(controller->OnMissionCompleted, [this] { OnMissionCompleted(); });
    }
}

void DamageTakenAnalytics::Update() {
    if (!_watchingPlayer) WatchPlayer();
}

void DamageTakenAnalytics::WatchPlayer() {
    IPlayerHealth* health = PlayerLink::Find<IPlayerHealth>(GetWorld());
    if (!health) return;
    // Set only once a player is found; it stops Update from subscribing again, which would count
    // every hit twice.
    _watchingPlayer = true;
    Listen(health->DamageReceivedEvent(), [this](int amount, int) { OnDamageReceived(amount); });
}

void DamageTakenAnalytics::OnDamageReceived(int amount) {
    _totalDamage += amount;
    _roomDamage += amount;
}

void DamageTakenAnalytics::OnRoomStarted(Environment::Room& room) {
    // A room started again after a revive keeps its one subscription: its completion reports once.
    if (std::find(_watchedRooms.begin(), _watchedRooms.end(), &room) == _watchedRooms.end()) {
        _watchedRooms.push_back(&room);
        Listen(room.OnRoomComplete, [this] { OnRoomComplete(); });
    }
    // A restarted room begins from zero while the mission total keeps everything: 30 damage, a
    // restart and 20 more report 20 for the room and 50 for the mission.
    _roomDamage = 0;
    // LevelController tells the level manager about the room before it raises OnRoomStarted, so
    // the number read here is taken after that call.
    _currentRoomNumber = LevelManager::Instance ? LevelManager::Instance->CurrentRoomNumber() : 0;
}

void DamageTakenAnalytics::OnRoomComplete() {
    Analytics::AnalyticsController::TrackDamageTaken(_currentLevelNumber, "Room_" + std::to_string(_currentRoomNumber),
                                                     static_cast<float>(_roomDamage));
    _roomDamage = 0;
}

void DamageTakenAnalytics::OnMissionCompleted() {
    Analytics::AnalyticsController::TrackDamageTaken(_currentLevelNumber, "Total", static_cast<float>(_totalDamage));
}

}  // namespace Dorvane
