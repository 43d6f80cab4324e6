/*
 * Watches a mission played by a bot and builds a JSON report of it. Awake creates the bot's object
 * inactive, Update wakes it and attaches to the current level controller, and from then on the
 * controller's events drive the room records and the final result. The bot's counts are running
 * totals, so a room's share is the difference between two snapshots. When the mission ends,
 * health, counts and objectives are captured, and Report uses those copies where the live objects
 * no longer serve.
 */
#include "game/scripted/KillAllScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "game/bot/PlayerBot.h"
#include "game/characters/Bandit.h"
#include "game/flow/LevelController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Room.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"

#include <cmath>

namespace Dorvane::Scripted {

namespace {
const char* ResultName(KillAllScript::Result result) {
    switch (result) {
        case KillAllScript::Result::Completed: return "completed";
        case KillAllScript::Result::Failed: return "failed";
        case KillAllScript::Result::Playing: return "playing";
        default: return "waiting";
    }
}

double Rounded(double seconds) { return std::round(seconds * 100.0) / 100.0; }
}  // namespace

void KillAllScript::Awake() {
    // The bot wakes once the seed and the mode are set: on the first frame.
    engine::SceneObject& hands = GetWorld().CreateObject("Bot", &GetObject());
    // Inactive before the component is added, so the bot does not wake with its default seed.
    hands.SetActive(false);
    bot.Reset(hands.AddComponent<Bot::PlayerBot>());
}

void KillAllScript::Update() {
    if (Bot::PlayerBot* playing = bot.Get(); playing && !playing->GetObject().ActiveSelf()) {
        playing->m_Seed = m_Seed;
        playing->m_HoldFire = m_HoldFire;
        playing->GetObject().SetActive(true);
    }
    LevelController* current = LevelController::Instance();
    // Attaching again to the same controller would wipe the records, so only a change of
    // controller does it.
    if (current && current != controller.Get()) Attach(*current);
    // Stopping here once finished keeps a mission that still counts as started from turning
    // Completed or Failed back into Playing.
    if (!controller || Finished()) return;
    // The player may not exist yet when the level is attached, so the lookup repeats until it
    // succeeds.
    if (!player) player.Reset(Characters::Player::Instance());
    if (controller->IsMissionStarted()) result = Result::Playing;
}

void KillAllScript::Attach(LevelController& level) {
    // Drops the listeners of the previous level first; they would otherwise go on writing into the
    // records of this one.
    StopListening();
    controller.Reset(&level);
    rooms.clear();
    roomOrder.clear();
    result = Result::Waiting;
    player.Reset(Characters::Player::Instance());
    // Rooms of other loaded scenes are left out, as BossesKilled walks this list.
    for (Environment::Room* room : GetWorld().FindObjectsOfType<Environment::Room>())
        if (room->GetObject().GetScene() == level.GetObject().GetScene()) roomOrder.emplace_back(room);

    Listen(level.OnRoomStarted, [this](Environment::Room& room) {
        // The previous room is closed before the new record is pushed, because CloseRoom works on
        // rooms.back().
        CloseRoom();
        RoomRecord record;
        record.name = room.GetObject().Name();
        record.room = &room;
        record.reachedAt = GetWorld().GetTime().TimeSinceStart();
        record.reachedAtReal = GetWorld().GetTime().UnscaledTime();
        if (bot) record.atStart = bot->Counts();
        rooms.push_back(record);
        // The record is looked up at each death instead of being captured: a later push_back may
        // move the vector's elements.
        Listen(room.OnEnemyDied, [this, &room](MissionCharacter&) {
            if (RoomRecord* entry = Record(room)) ++entry->banditsKilled;
        });
    });
    Listen(level.OnRoomCompleted, [this](Environment::Room& room) {
        if (RoomRecord* record = Record(room)) {
            record->completedAt = GetWorld().GetTime().TimeSinceStart();
            record->realSeconds = GetWorld().GetTime().UnscaledTime() - record->reachedAtReal;
        }
    });
    Listen(level.OnMissionCompleted, [this] {
        result = Result::Completed;
        CaptureEnd();
    });
    Listen(level.OnMissionFailed, [this] {
        result = Result::Failed;
        CaptureEnd();
    });
}

// A room's counts run from its arrival to the next room's (the shots of the run between are none).
void KillAllScript::CloseRoom() {
    if (rooms.empty() || !bot) return;
    // With 30 shots on arrival and 42 now, the room gets 12.
    rooms.back().counts = bot->Counts() - rooms.back().atStart;
}

// Searches from the newest record, so a room reached twice adds to its latest visit. Null means
// the room was not recorded since the last Attach.
KillAllScript::RoomRecord* KillAllScript::Record(const Environment::Room& room) {
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if (it->room == &room) return &*it;
    return nullptr;
}

// The player's health, the bot's counts and the challenges of the scene's list as the mission ended;
// kills and boss kills have no objective object and are counted here, as the mission report does.
void KillAllScript::CaptureEnd() {
    CloseRoom();
    if (bot) endCounts = bot->Counts();
    if (const Characters::Player* body = player.Get(); body && body->GetPlayerHealth()) {
        endHealth = body->GetPlayerHealth()->GetCurrentHealth();
        endMaxHealth = body->GetPlayerHealth()->GetMaxHealth();
    }
    objectives = nlohmann::json::array();
    auto* manager = Objectives::ObjectiveManager::Instance();
    if (!manager) return;
    for (const auto& entry : manager->_currentObjectiveList.Objectives()) {
        nlohmann::json row{{"type", engine::EnumName(entry.Type)}, {"target", entry.Target}};
        if (Objectives::Objective::ObjectiveBase* objective = manager->GetObjective(entry.Type)) {
            row["text"] = objective->GetText(objective->TargetCount);
            row["progress"] = objective->CurrentProgress;
            row["completed"] = objective->IsCompleted();
            if (entry.Type == Objectives::ObjectiveType::Accuracy) row["accuracy"] = manager->AccuracyObjective()->Accuracy;
        } else {
            // Without an objective object, a type other than KillCount is counted as boss kills.
            const int counted = entry.Type == Objectives::ObjectiveType::KillCount ? controller->TotalDeadEnemy : BossesKilled();
            row["progress"] = counted;
            row["completed"] = counted >= entry.Target;
        }
        objectives.push_back(row);
    }
}

int KillAllScript::BossesKilled() const {
    int bosses = 0;
    for (const auto& room : roomOrder)
        if (Environment::Room* r = room.Get())
            for (MissionCharacter* enemy : r->GetAllEnemies())
                if (auto* bandit = enemy->GetComponent<Characters::Bandit>(); bandit && bandit->IsBoss() && enemy->IsDead) ++bosses;
    return bosses;
}

nlohmann::json KillAllScript::Report() const {
    nlohmann::json roomList = nlohmann::json::array();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const RoomRecord& record = rooms[i];
        nlohmann::json entry{{"room", record.name}, {"reachedAt", Rounded(record.reachedAt)}, {"banditsKilled", record.banditsKilled}};
        // The last room's counts are still running while the mission is.
        const Bot::ShotCounts counts = i + 1 == rooms.size() && !Finished() && bot ? bot->Counts() - record.atStart : record.counts;
        entry.update(counts.ToJson());
        // completedAt starts at -1, so a negative value marks a room not completed; it gets no
        // durations, just completed = false.
        if (record.completedAt >= 0.0) {
            entry["seconds"] = Rounded(record.completedAt - record.reachedAt);
            entry["realSeconds"] = Rounded(record.realSeconds);
        } else {
            entry["completed"] = false;
        }
        roomList.push_back(entry);
    }
    nlohmann::json report{{"result", ResultName(result)}, {"rooms", roomList}, {"objectives", objectives}};
    // Live totals while the mission runs, the captured ones once it is over or the bot is gone.
    report["bot"] = (Finished() || !bot ? endCounts : bot->Counts()).ToJson();
    // A player object that still exists reports its current health, even after the end; the
    // captured values step in once it is gone. Neither key is written if nothing was captured.
    if (const Characters::Player* body = player.Get(); body && body->GetPlayerHealth()) {
        report["playerHealth"] = body->GetPlayerHealth()->GetCurrentHealth();
        report["playerMaxHealth"] = body->GetPlayerHealth()->GetMaxHealth();
    } else if (endHealth >= 0) {
        report["playerHealth"] = endHealth;
        report["playerMaxHealth"] = endMaxHealth;
    }
    return report;
}

}  // namespace Dorvane::Scripted
