#include "game/scripted/KillAllScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "game/characters/Bandit.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Room.h"
#include "game/scripted/ScriptedPlayer.h"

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

// Where the run into a room ends: its entry trigger.
engine::Vec3 EntryPoint(Environment::Room& room) {
    if (auto* trigger = room.m_TriggerEventLauncher.Get()) return trigger->GetTransform().Position();
    return room.GetTransform().Position();
}
}  // namespace

void KillAllScript::Update() {
    LevelController* current = LevelController::Instance();
    if (current && current != controller.Get()) Attach(*current);
    if (!controller || !player || Finished()) return;
    if (!controller->IsMissionStarted()) return;
    result = Result::Playing;

    const float dt = GetWorld().GetTime().DeltaTime();
    ScriptedPlayer& body = *player;
    Environment::Room* assault = body.AssaultRoom();
    if (assault && assault->IsActive() && !assault->IsCompleted()) {
        Fight(*assault, dt);
    } else if (Environment::Room* next = body.IsRunning() ? NextRoom() : nullptr) {
        RunTowards(*next, dt);
    }
}

void KillAllScript::Attach(LevelController& level) {
    StopListening();
    controller.Reset(&level);
    rooms.clear();
    roomOrder.clear();
    result = Result::Waiting;
    for (Environment::Room* room : GetWorld().FindObjectsOfType<Environment::Room>())
        if (room->GetObject().GetScene() == level.GetObject().GetScene()) roomOrder.emplace_back(room);

    player.Reset(GetWorld().FindObjectOfType<ScriptedPlayer>());
    if (!player) {
        engine::SceneObject* start = nullptr;
        for (engine::SceneObject* root : level.GetObject().GetScene()->RootObjects())
            if (root->Name() == "PlayerStart") start = root;
        const engine::Vec3 at = start ? start->GetTransform().Position() : level.GetTransform().Position();
        player.Reset(&ScriptedPlayer::Spawn(GetWorld(), level.GetObject().GetScene(), at));
    }

    Listen(level.OnRoomStarted, [this](Environment::Room& room) {
        RoomRecord record;
        record.name = room.GetObject().Name();
        record.room = &room;
        record.reachedAt = GetWorld().GetTime().TimeSinceStart();
        record.reachedAtReal = GetWorld().GetTime().UnscaledTime();
        rooms.push_back(record);
        shotCooldown = m_ShotInterval;
    });
    Listen(level.OnRoomCompleted, [this](Environment::Room& room) {
        if (RoomRecord* record = Record(room)) {
            record->completedAt = GetWorld().GetTime().TimeSinceStart();
            record->realSeconds = GetWorld().GetTime().UnscaledTime() - record->reachedAtReal;
        }
    });
    Listen(level.OnMissionCompleted, [this] {
        result = Result::Completed;
        CaptureObjectives();
    });
    Listen(level.OnMissionFailed, [this] {
        result = Result::Failed;
        CaptureObjectives();
    });
}

Environment::Room* KillAllScript::NextRoom() const {
    for (const auto& room : roomOrder)
        if (Environment::Room* r = room.Get(); r && !r->IsActive() && !r->IsCompleted()) return r;
    return nullptr;
}

void KillAllScript::RunTowards(Environment::Room& room, float dt) {
    engine::Transform& transform = player->GetTransform();
    const engine::Vec3 to = EntryPoint(room) - transform.Position();
    const float distance = glm::length(to);
    const float step = m_RunSpeed * dt;
    transform.SetPosition(distance <= step ? EntryPoint(room) : transform.Position() + to / distance * step);
}

void KillAllScript::Fight(Environment::Room& room, float dt) {
    shotCooldown -= dt;
    if (shotCooldown > 0.0f) return;
    for (MissionCharacter* enemy : room.GetAllEnemies()) {
        if (enemy->IsDead) continue;
        auto* character = dynamic_cast<Characters::Character*>(enemy);
        Characters::Health* health = character ? character->GetHealth() : nullptr;
        if (!health) continue;
        auto* manager = Objectives::ObjectiveManager::Instance();
        if (manager) manager->AccuracyObjective()->IncreaseBulletCount();
        health->DealDamage(health->CurrentHealth(), Characters::DamageType::Bullet);
        if (manager) {
            manager->AccuracyObjective()->IncreaseBulletHitCount();
            if (enemy->IsDead) manager->HeadshotObjective()->IncreaseHeadshotCount();
        }
        if (RoomRecord* record = Record(room); record && enemy->IsDead) ++record->banditsKilled;
        shotCooldown = m_ShotInterval;
        return;
    }
}

KillAllScript::RoomRecord* KillAllScript::Record(const Environment::Room& room) {
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if (it->room == &room) return &*it;
    return nullptr;
}

// The challenges of the scene's list; kills and boss kills have no objective object and are counted
// here, as the mission report does.
void KillAllScript::CaptureObjectives() {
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
    for (const RoomRecord& record : rooms) {
        nlohmann::json entry{{"room", record.name}, {"reachedAt", Rounded(record.reachedAt)}, {"banditsKilled", record.banditsKilled}};
        if (record.completedAt >= 0.0) {
            entry["seconds"] = Rounded(record.completedAt - record.reachedAt);
            entry["realSeconds"] = Rounded(record.realSeconds);
        } else {
            entry["completed"] = false;
        }
        roomList.push_back(entry);
    }
    return {{"result", ResultName(result)}, {"rooms", roomList}, {"objectives", objectives}};
}

}  // namespace Dorvane::Scripted
