#include "game/scripted/KillAllScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/Bandit.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/ImpactParticles.h"
#include "game/characters/DamageSource.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/GameLayers.h"
#include "game/characters/ShootableExplosive.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Room.h"
#include "game/player/Player.h"
#include "game/player/PlayerAssaultController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/scripted/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    if (!controller || !PlayerPresent() || Finished()) return;
    if (!controller->IsMissionStarted()) return;
    result = Result::Playing;

    const float dt = GetWorld().GetTime().DeltaTime();
    if (Environment::Room* room = FightingRoom()) {
        Fight(*room, dt);
    } else if (player) {
        // The stand-in has no run of its own: it is moved to the next room's entry.
        if (Environment::Room* next = player->IsRunning() ? NextRoom() : nullptr) RunTowards(*next, dt);
    }
}

Environment::Room* KillAllScript::FightingRoom() const {
    auto fighting = [](Environment::Room* room) { return room && room->IsActive() && !room->IsCompleted() ? room : nullptr; };
    if (player) return fighting(player->AssaultRoom());
    Characters::Player* body = realPlayer.Get();
    if (!body) return nullptr;
    using namespace Characters::Behaviours::Player;
    auto* assault = body->GetComponent<PlayerAssaultController>();
    auto* input = body->GetComponent<PlayerInputListener>();
    // Shots start once the player has taken position and looks freely.
    if (!assault || (input && input->InputBlocked())) return nullptr;
    return fighting(assault->CurrentRoom());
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
    realPlayer.Reset(player || UsesStandIn() ? nullptr : Characters::Player::Instance());
    if (!player && !realPlayer) {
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
    if (shotCooldown > 0.0f || m_HoldFire) return;
    RoomRecord* record = Record(room);
    for (MissionCharacter* enemy : room.GetAllEnemies()) {
        auto* character = dynamic_cast<Characters::Character*>(enemy);
        if (!character || enemy->IsDead) continue;
        if (!ShootExplosiveNear(room, character->GetObject(), record) && !ShootAt(*character, record)) continue;
        shotCooldown = m_ShotInterval;
        return;
    }
}

engine::Vec3 KillAllScript::Eye() const {
    if (const Characters::Player* body = realPlayer.Get()) return body->GetEyePosition();
    return player->GetTransform().Position() + engine::Vec3(0.0f, m_EyeHeight, 0.0f);
}

namespace {
constexpr std::uint32_t kShotMask = GameLayers::Bit(0) | GameLayers::Bit(GameLayers::Interactable) |
                                    GameLayers::Bit(GameLayers::Bandit) | GameLayers::Bit(GameLayers::HostageRagdoll);

// The first thing a ray from `eye` towards `point` meets, starting clear of the player's own body.
std::optional<engine::RaycastHit> RayFrom(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point) {
    auto* physics = engine::PhysicsWorld::Of(world);
    const engine::Vec3 to = point - eye;
    const float distance = glm::length(to);
    if (!physics || distance < 0.7f) return std::nullopt;
    const engine::Vec3 direction = to / distance;
    physics->SyncTransforms();
    return physics->RaycastSingle(eye + direction * 0.6f, direction, distance + 1.0f, kShotMask, engine::QueryTriggers::Ignore);
}

void CountShot(ScriptedPlayer* shooter) {
    // The stand-in's shots are heard by the bandits as the weapon's would be.
    if (shooter) shooter->ReportShot();
    if (auto* manager = Objectives::ObjectiveManager::Instance(); manager && manager->AccuracyObjective())
        manager->AccuracyObjective()->IncreaseBulletCount();
}

// Head first, then the torso, then the rest in body order.
int AimOrder(const std::string& name) {
    if (name == "mixamorig:Head") return 0;
    if (name == "mixamorig:Spine1") return 1;
    if (name == "mixamorig:Hips") return 2;
    return 3;
}
}  // namespace

bool KillAllScript::ShootExplosiveNear(Environment::Room& room, const engine::SceneObject& target, RoomRecord* record) {
    const engine::Vec3 at = target.GetTransform().Position();
    for (ShootableExplosive* explosive : room.GetObject().GetComponentsInChildren<ShootableExplosive>()) {
        ExplosionBehaviour* blast = explosive->Blast();
        if (!blast || explosive->HasExploded()) continue;
        const engine::Vec3 centre = explosive->GetTransform().Position();
        if (glm::length(at - centre) > blast->Radius()) continue;
        bool hostageInReach = false;
        for (MissionCharacter* hostage : room.GetAllHostages())
            if (!hostage->IsDead && glm::length(hostage->GetTransform().Position() - centre) <= blast->Radius() + 0.5f) hostageInReach = true;
        if (hostageInReach) continue;

        CountShot(player.Get());
        if (record) {
            ++record->shots;
            ++record->blasts;
        }
        auto hit = RayFrom(GetWorld(), Eye(), centre + engine::Vec3(0.0f, 0.45f, 0.0f));
        if (!hit || !hit->object || hit->object->GetComponentInParent<ShootableExplosive>() != explosive) {
            if (record) ++record->unseenShots;
        }
        explosive->Explode();
        return true;
    }
    return false;
}

bool KillAllScript::ShootAt(Characters::Character& target, RoomRecord* record) {
    std::vector<Characters::DamageReceiver*> parts;
    for (Characters::DamageReceiver* part : target.GetObject().GetComponentsInChildren<Characters::DamageReceiver>())
        if (part->GetCollider() && part->GetCollider()->IsActiveAndEnabled() && part->GetHealth() && part->GetHealth()->CurrentHealth() > 0)
            parts.push_back(part);
    if (parts.empty()) {
        // A body without parts: the old way, straight through its health.
        Characters::Health* health = target.GetHealth();
        if (!health) return false;
        CountShot(player.Get());
        health->DealDamage(m_BulletDamage, Characters::DamageType::Bullet);
        if (record) ++record->shots;
        return true;
    }
    std::stable_sort(parts.begin(), parts.end(), [](auto* a, auto* b) { return AimOrder(a->GetObject().Name()) < AimOrder(b->GetObject().Name()); });

    const engine::Vec3 eye = Eye();
    CountShot(player.Get());
    if (record) ++record->shots;
    for (Characters::DamageReceiver* part : parts) {
        const engine::Vec3 aim = part->GetCollider()->GetBounds().Center();
        auto hit = RayFrom(GetWorld(), eye, aim);
        if (!hit || !hit->object) continue;
        auto* reached = hit->object->GetComponent<Characters::DamageReceiver>();
        if (!reached || reached->GetCharacter() != &target) continue;
        const Characters::FixedDamageProjectile bullet(m_BulletDamage, eye, hit->point);
        reached->ApplyCollisionWithProjectile(bullet, 1.0f);
        Characters::ImpactParticles::ShowImpactParticle(hit->Tag(), hit->point, hit->normal, true);
        if (record) ++record->hits;
        return true;
    }
    // Nothing of the target in sight: the bullet reaches its first part directly.
    Characters::DamageReceiver* part = parts.front();
    const Characters::FixedDamageProjectile bullet(m_BulletDamage, eye, part->GetTransform().Position());
    part->ApplyCollisionWithProjectile(bullet, 1.0f);
    if (record) {
        ++record->hits;
        ++record->unseenShots;
    }
    return true;
}

KillAllScript::RoomRecord* KillAllScript::Record(const Environment::Room& room) {
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if (it->room == &room) return &*it;
    return nullptr;
}

// The challenges of the scene's list; kills and boss kills have no objective object and are counted
// here, as the mission report does.
void KillAllScript::CaptureObjectives() {
    if (const ScriptedPlayer* body = player.Get()) {
        endHealth = body->GetCurrentHealth();
        endMaxHealth = body->GetMaxHealth();
    } else if (const Characters::Player* real = realPlayer.Get(); real && real->GetPlayerHealth()) {
        endHealth = real->GetPlayerHealth()->GetCurrentHealth();
        endMaxHealth = real->GetPlayerHealth()->GetMaxHealth();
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
        entry["shots"] = record.shots;
        entry["hits"] = record.hits;
        entry["blasts"] = record.blasts;
        entry["unseenShots"] = record.unseenShots;
        if (record.completedAt >= 0.0) {
            entry["seconds"] = Rounded(record.completedAt - record.reachedAt);
            entry["realSeconds"] = Rounded(record.realSeconds);
        } else {
            entry["completed"] = false;
        }
        roomList.push_back(entry);
    }
    nlohmann::json report{{"result", ResultName(result)}, {"rooms", roomList}, {"objectives", objectives}};
    if (const ScriptedPlayer* body = player.Get()) {
        report["playerHealth"] = body->GetCurrentHealth();
        report["playerMaxHealth"] = body->GetMaxHealth();
    } else if (const Characters::Player* real = realPlayer.Get(); real && real->GetPlayerHealth()) {
        report["playerHealth"] = real->GetPlayerHealth()->GetCurrentHealth();
        report["playerMaxHealth"] = real->GetPlayerHealth()->GetMaxHealth();
    } else if (endHealth >= 0) {
        report["playerHealth"] = endHealth;
        report["playerMaxHealth"] = endMaxHealth;
    }
    return report;
}

}  // namespace Dorvane::Scripted
