#pragma once
// The alert triggers: small components on an enemy's child objects, each watching one thing (a sight
// line, a shot, a hit, another bandit's death or alert, the mission or a room starting, a count of
// kills). Each raises OnTrigger when its condition is met; the enemy's AlertController alerts on the
// first and ignores the rest.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "game/characters/AlertTypes.h"
#include "game/characters/SpotPlayerBehaviour.h"
#include "game/flow/MissionCharacter.h"

#include <cstdint>
#include <vector>

namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::Characters {
class AICharacter;
class Bandit;
class Character;
class Health;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AlertController;

// What every trigger shares: the latch and the event. Raise sets the latch, then raises the event.
class AlertTriggerBase : public engine::Component, public IAlertTrigger {
    DORVANE_OBJECT(AlertTriggerBase, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<AlertTriggerBase>&) {}
    bool Triggered() const override { return triggered; }
    engine::EventSink<IAlertTrigger&, const TriggerActivationContext&>& OnTrigger() override { return onTrigger; }

protected:
    void Raise();
    // A raise after `seconds` (unscaled unless `scaled`), skipped when the trigger fired meanwhile.
    void RaiseLater(float seconds, bool scaled, bool skipWhenTriggered = true);
    bool triggered = false;

private:
    engine::Event<AlertTriggerBase, IAlertTrigger&, const TriggerActivationContext&> onTrigger;
};

// A sight test towards other bandits of the room, shared by the two triggers that watch them.
struct BanditSight {
    float m_MaxDistance = 15.0f;
    float m_FOV = 90.0f;
    std::uint32_t m_LineOfSightLayer = 0xFFFFFFFFu;
    float m_DelayToSpot = 0.5f;
};

namespace AlertTrigger {

class PlayerInSightTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(PlayerInSightTrigger, AlertTriggerBase)

public:
    static void Reflect(engine::TypeBuilder<PlayerInSightTrigger>&) {}
    void Awake() override;
    void Update() override;

private:
    engine::Ref<SpotPlayerBehaviour> _spotPlayerBehaviour;
};

class SelfHitTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(SelfHitTrigger, AlertTriggerBase)

public:
    static void Reflect(engine::TypeBuilder<SelfHitTrigger>&) {}
    void Start() override;

private:
    engine::Subscription damage;
};

class BulletHitTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(BulletHitTrigger, AlertTriggerBase)

public:
    engine::Vec2 m_ResponseTime{0.0f, 0.0f};
    static void Reflect(engine::TypeBuilder<BulletHitTrigger>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Characters::Health> _health;
    engine::Subscription damage;
};

class GunShotListenTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(GunShotListenTrigger, AlertTriggerBase)

public:
    static void Reflect(engine::TypeBuilder<GunShotListenTrigger>&) {}
    void Awake() override;

private:
    void OnRoomReached();
    engine::Ref<Environment::Room> _currentRoom;
    engine::Subscription reached;
    engine::Subscription playerShots;
};

class BanditKilledTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(BanditKilledTrigger, AlertTriggerBase)

public:
    bool m_GetFromRoomOnAwake = false;
    std::vector<engine::Ref<Characters::Bandit>> m_OtherBandits;
    engine::Vec2 m_ResponseTime{0.0f, 0.0f};
    bool m_TriggeredAferAllKilled = false;

    static void Reflect(engine::TypeBuilder<BanditKilledTrigger>& t);
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // The first bandit listed twice, named with " already exists"; empty when the list is sound.
    std::string Validate() const;

private:
    void OnBanditDied(Characters::Bandit& bandit);
    std::vector<engine::Subscription> deaths;
};

class OtherBanditInSightGotAlertedTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(OtherBanditInSightGotAlertedTrigger, AlertTriggerBase)

public:
    float m_MaxDistance = 15.0f;
    float m_FOV = 90.0f;
    std::uint32_t m_LineOfSightLayer = 0xFFFFFFFFu;
    float m_DelayToSpot = 0.5f;

    static void Reflect(engine::TypeBuilder<OtherBanditInSightGotAlertedTrigger>& t);
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<AlertController>> _otherBanditControllers;
};

class OtherBanditInSightIsDeadTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(OtherBanditInSightIsDeadTrigger, AlertTriggerBase)

public:
    float m_MaxDistance = 15.0f;
    float m_FOV = 90.0f;
    std::uint32_t m_LineOfSightLayer = 0xFFFFFFFFu;
    float m_DelayToSpot = 0.5f;

    static void Reflect(engine::TypeBuilder<OtherBanditInSightIsDeadTrigger>& t);
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<Dorvane::MissionCharacter>> _banditCharacters;
};

class OnMissionStartAlertTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(OnMissionStartAlertTrigger, AlertTriggerBase)

public:
    float m_Delay = 0.0f;
    static void Reflect(engine::TypeBuilder<OnMissionStartAlertTrigger>& t);
    void Start() override;
};

}  // namespace AlertTrigger

namespace AlertTriggers {

class BanditKilledCountTrigger : public AlertTriggerBase {
    DORVANE_OBJECT(BanditKilledCountTrigger, AlertTriggerBase)

public:
    int m_KillCount = 1;
    float m_Delay = 0.0f;
    static void Reflect(engine::TypeBuilder<BanditKilledCountTrigger>& t);
    void Start() override;
    void SetKillCount(int killCount, float delay) {
        m_KillCount = killCount;
        m_Delay = delay;
    }

private:
    int _currentKillCount = 0;
};

}  // namespace AlertTriggers

}  // namespace Dorvane::Characters::Behaviours::NPC

namespace Dorvane {

class OnRoomStartTrigger : public Characters::Behaviours::NPC::AlertTriggerBase {
    DORVANE_OBJECT(OnRoomStartTrigger, Characters::Behaviours::NPC::AlertTriggerBase)

public:
    float m_Delay = 0.0f;
    static void Reflect(engine::TypeBuilder<OnRoomStartTrigger>& t);
    void Start() override;

private:
    engine::Ref<Environment::Room> _room;
    engine::Subscription reached;
};

class OnPreviousRoomCompleteTrigger : public Characters::Behaviours::NPC::AlertTriggerBase {
    DORVANE_OBJECT(OnPreviousRoomCompleteTrigger, Characters::Behaviours::NPC::AlertTriggerBase)

public:
    engine::Ref<Environment::Room> m_PreviousRoom;
    float m_Delay = 0.0f;
    static void Reflect(engine::TypeBuilder<OnPreviousRoomCompleteTrigger>& t);
    void Start() override;

private:
    engine::Subscription completed;
};

}  // namespace Dorvane
