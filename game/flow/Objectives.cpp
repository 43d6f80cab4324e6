/*
 * Holds the challenge texts and the progress rules of the objectives. Headshots simply count up,
 * while accuracy and health begin at their target and are recomputed as a percentage when a shot,
 * hit or damage arrives. That percentage is clamped to the target, so the shared IsCompleted test
 * works for them too.
 */
#include "game/flow/Objectives.h"

#include "game/flow/PlayerLink.h"

#include <algorithm>

namespace Dorvane::Objectives::Objective {

namespace {
// (int)(part / whole × 100) in floating point; an empty whole gives `whenEmpty` rather than 0/0.
int Percent(int part, int whole, int whenEmpty) {
    if (whole == 0) return whenEmpty;
    // The division is done in double, as integers would lose the fraction: 2 of 3 gives 66, not 0.
    return static_cast<int>(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}
// The inner max keeps the upper bound from dropping below the lower one, which std::clamp does not
// allow. With target 60, a value of 80 becomes 60 and 45 stays 45.
int ClampProgress(int value, int target) { return std::clamp(value, 0, std::max(target, 0)); }
}  // namespace

std::string LevelCompleteObjective::GetText(int) const { return "Complete the Mission"; }

std::string HeadshotObjective::GetText(int targetCount) const {
    return "Make " + std::to_string(targetCount) + " Headshot" + (targetCount >= 2 ? "s" : "");
}

void HeadshotObjective::IncreaseHeadshotCount() {
    ++CurrentProgress;
    ++_totalHeadshot;
}

// Progress starts at the target, so the challenge counts as met until a recomputation falls below
// it. The shot counts are left as they are.
void AccuracyObjective::SetTarget(int targetCount) {
    TargetCount = targetCount;
    CurrentProgress = targetCount;
    Accuracy = 100;
}

std::string AccuracyObjective::GetText(int targetCount) const { return std::to_string(targetCount) + "% Accuracy"; }

void AccuracyObjective::IncreaseBulletCount() {
    ++_bulletCount;
    // A shot counts as a miss until its hit arrives: after one shot and one hit, a second shot
    // lowers the accuracy from 100 to 50, and its hit restores 100.
    _waitingForHit = true;
    RecomputeAccuracy();
    RecomputeProgress();
}

void AccuracyObjective::IncreaseBulletHitCount() {
    // Each counted hit uses up the flag set by a shot, so hits cannot outnumber shots and the
    // accuracy cannot exceed 100.
    if (!_waitingForHit) return;
    ++_bulletHitCount;
    RecomputeAccuracy();
    _waitingForHit = false;
    RecomputeProgress();
}

void AccuracyObjective::UpdateProgress() {
    RecomputeAccuracy();
    RecomputeProgress();
}

// Before the first shot nothing has missed: the accuracy stays at 100.
void AccuracyObjective::RecomputeAccuracy() { Accuracy = Percent(_bulletHitCount, _bulletCount, 100); }
void AccuracyObjective::RecomputeProgress() { CurrentProgress = ClampProgress(Accuracy, TargetCount); }

// Assumes full health; the player's real values are first read when damage arrives.
void HealthObjective::SetTarget(int targetCount) {
    TargetCount = targetCount;
    CurrentProgress = targetCount;
    Percentage = 100;
}

std::string HealthObjective::GetText(int targetCount) const {
    if (targetCount == 100) return "Take No Damage";
    return "Health over " + std::to_string(targetCount) + "%";
}

void HealthObjective::Bind(IPlayerHealth* playerHealth) {
    // The old subscription goes first, so damage to the former player no longer reaches this
    // objective. Percentage and progress keep their values until the next damage.
    damageReceived.Reset();
    _playerHealth = playerHealth;
    if (_playerHealth)
        damageReceived = _playerHealth->DamageReceivedEvent().Subscribe([this](int, int) { OnPlayerDamaged(); });
}

void HealthObjective::OnPlayerDamaged() {
    if (!_playerHealth) return;
    // A player without maximum health has nothing left to keep.
    Percentage = Percent(_playerHealth->GetCurrentHealth(), _playerHealth->GetMaxHealth(), 0);
    // With 30 of 40 health left the percentage is 75, and a target of 50 caps the progress at 50,
    // which is completed. Health regained later shows only at the next damage.
    CurrentProgress = ClampProgress(Percentage, TargetCount);
}

std::string ExplosiveObjective::GetText(int targetCount) const {
    return "Blast " + std::to_string(targetCount) + " Explosive";
}

std::string SaveHostageObjective::GetText(int) const { return "Save All The Hostages"; }

}  // namespace Dorvane::Objectives::Objective
