#pragma once
// The six challenges that have an objective object. Gameplay feeds them; the screens read them.
#include "engine/events/Event.h"
#include "game/flow/ObjectiveBase.h"

namespace Dorvane {
class IPlayerHealth;
}

namespace Dorvane::Objectives::Objective {

class LevelCompleteObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::LevelComplete; }
    std::string GetText(int targetCount) const override;
    void SetAsCompleted() { CurrentProgress = 1; }
};

class HeadshotObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::Headshot; }
    std::string GetText(int targetCount) const override;
    void IncreaseHeadshotCount();
    int TotalHeadshot() const { return _totalHeadshot; }

private:
    int _totalHeadshot = 0;
};

// Accuracy in whole percent of shots that hit, truncated; a shot counts at most one hit.
class AccuracyObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::Accuracy; }
    void SetTarget(int targetCount) override;
    std::string GetText(int targetCount) const override;

    void IncreaseBulletCount();
    void IncreaseBulletHitCount();
    void UpdateProgress();

    int Accuracy = 0;
    int BulletCount() const { return _bulletCount; }
    int BulletHitCount() const { return _bulletHitCount; }

private:
    void RecomputeAccuracy();
    void RecomputeProgress();

    int _bulletCount = 0;
    int _bulletHitCount = 0;
    bool _waitingForHit = false;
};

// The player's health left, in whole percent, after each damage it receives.
class HealthObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::Health; }
    void SetTarget(int targetCount) override;
    std::string GetText(int targetCount) const override;

    // Follows this player health from now on (none: stops following).
    void Bind(IPlayerHealth* playerHealth);
    bool IsBound() const { return _playerHealth != nullptr; }
    bool IsBoundTo(const IPlayerHealth* playerHealth) const { return _playerHealth == playerHealth && damageReceived.Active(); }
    void OnPlayerDamaged();

    int Percentage = 0;

private:
    IPlayerHealth* _playerHealth = nullptr;
    engine::Subscription damageReceived;
};

class ExplosiveObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::Explosive; }
    std::string GetText(int targetCount) const override;
    void IncreaseBlastCount() { ++CurrentProgress; }
};

class SaveHostageObjective : public ObjectiveBase {
public:
    ObjectiveType Type() const override { return ObjectiveType::SaveHostage; }
    std::string GetText(int targetCount) const override;
    void SetAsCompleted() { CurrentProgress = TargetCount; }
};

}  // namespace Dorvane::Objectives::Objective
