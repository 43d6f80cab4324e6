/*
 * Keeps a car chase supplied with enemies. The current wave and the reserves are two lists: a
 * qualifying entry erases the destroyed cars from the first, then moves cars over from the front
 * of the second, placing and starting each one. A car brought in joins the wave, so its own loss
 * is counted at a later entry. Start switches the reserves off beforehand, since they would
 * otherwise stand in the scene from the beginning.
 */
#include "game/flow/carchase/EnemyCarStartTriggerAfterRoomStart.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/flow/carchase/EnemyCarController.h"
#include "game/flow/carchase/PlayerCarController.h"

#include <limits>

namespace Dorvane::Car_Level {

void CarSpawnPositionHolder::Reflect(engine::TypeBuilder<CarSpawnPositionHolder>& t) {
    t.Field("SpawnPositions", &CarSpawnPositionHolder::SpawnPositions);
}

void EnemyCarStartTriggerAfterRoomStart::Reflect(engine::TypeBuilder<EnemyCarStartTriggerAfterRoomStart>& t) {
    t.Field("m_EnemyCarsRoomStartVariant", &EnemyCarStartTriggerAfterRoomStart::m_EnemyCarsRoomStartVariant);
    t.Field("m_EnemyCarsAfterRoomStartVariant", &EnemyCarStartTriggerAfterRoomStart::m_EnemyCarsAfterRoomStartVariant);
    t.Field("m_SpawnPositionsHolder", &EnemyCarStartTriggerAfterRoomStart::m_SpawnPositionsHolder);
}

void EnemyCarStartTriggerAfterRoomStart::Start() {
    if (auto* car = GetWorld().FindObjectOfType<PlayerCarController>()) _playerCar.Reset(&car->GetObject());
    for (auto& reserve : m_EnemyCarsAfterRoomStartVariant)
        if (EnemyCarController* car = reserve.Get()) car->GetObject().SetActive(false);
}

void EnemyCarStartTriggerAfterRoomStart::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    if (m_EnemyCarsAfterRoomStartVariant.empty()) return;
    BringInReserves();
}

// Without a player's car the first entry is returned unmeasured, and it may be null. Distances of
// 40, 15 and 15 pick the second holder, as only a strictly smaller one replaces the best.
CarSpawnPositionHolder* EnemyCarStartTriggerAfterRoomStart::NearestHolder() const {
    if (m_SpawnPositionsHolder.empty()) return nullptr;
    CarSpawnPositionHolder* nearest = m_SpawnPositionsHolder.front().Get();
    const engine::SceneObject* playerCar = _playerCar.Get();
    if (!playerCar) return nearest;
    const engine::Vec3 from = playerCar->GetTransform().Position();
    float best = std::numeric_limits<float>::infinity();
    for (const auto& entry : m_SpawnPositionsHolder) {
        CarSpawnPositionHolder* holder = entry.Get();
        if (!holder) continue;
        const float distance = glm::distance(holder->GetTransform().Position(), from);
        if (distance < best) {
            best = distance;
            nearest = holder;
        }
    }
    return nearest;
}

void EnemyCarStartTriggerAfterRoomStart::BringInReserves() {
    _carSpawnPosition.Reset(NearestHolder());
    int removed = 0;
    // Walking backwards keeps the indices still to be visited valid after an erase: with three
    // cars it goes 2, 1, 0, and with an empty list the body never runs. Empty references stay and
    // are not counted.
    for (std::size_t i = m_EnemyCarsRoomStartVariant.size(); i-- > 0;) {
        const EnemyCarController* car = m_EnemyCarsRoomStartVariant[i].Get();
        if (car && car->IsCarDestroy()) {
            m_EnemyCarsRoomStartVariant.erase(m_EnemyCarsRoomStartVariant.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    }
    CarSpawnPositionHolder* holder = _carSpawnPosition.Get();
    // i also picks the spawn position, so an empty reserve entry uses up a turn and its position.
    // Three destroyed cars bring in two reserves; the third is not made up later, as all three
    // have left the list.
    for (int i = 0; i < removed && i < kMostCarsPerEntry && !m_EnemyCarsAfterRoomStartVariant.empty(); ++i) {
        EnemyCarController* car = m_EnemyCarsAfterRoomStartVariant.front().Get();
        m_EnemyCarsAfterRoomStartVariant.erase(m_EnemyCarsAfterRoomStartVariant.begin());
        if (!car) continue;
        car->GetObject().SetActive(true);
        const engine::SceneObject* spot = holder && static_cast<std::size_t>(i) < holder->SpawnPositions.size()
                                              ? holder->SpawnPositions[static_cast<std::size_t>(i)].Get()
                                              : nullptr;
        if (spot) {
            const engine::Vec3 at = spot->GetTransform().Position();
            car->GetTransform().SetPosition(at);
            // The car's Awake may have switched the agent off. It is enabled before the warp and
            // before StartChasingTarget, because Move steers only an enabled agent.
            if (engine::NavMeshAgent* agent = car->Agent()) {
                agent->SetEnabled(true);
                agent->Warp(at);
            }
        } else {
            engine::log::Warning("EnemyCarStartTriggerAfterRoomStart \"{}\": no spawn position {} for the reserve car \"{}\"",
                                 GetObject().Path(), i, car->GetObject().Path());
            if (engine::NavMeshAgent* agent = car->Agent()) agent->SetEnabled(true);
        }
        car->StartChasingTarget();
        m_EnemyCarsRoomStartVariant.emplace_back(car);
    }
}

}  // namespace Dorvane::Car_Level
