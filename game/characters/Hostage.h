#pragma once
// A hostage: a body that a bandit can seize once and later release. It kneels or stands in its idle
// pose, calls for help when held in a room the player has reached, and dies like any character.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/characters/AICharacter.h"

#include <cstdint>
#include <string>

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane::Characters {

class Bandit;

class Hostage : public AICharacter {
    DORVANE_OBJECT(Hostage, AICharacter)

public:
    enum class HostageIdleId : std::int32_t {
        StandingIdle = -1,
        Terrified = 0,
        Praying = 1,
        HandsUp = 2,
        HandsTiedBehind = 3,
        HandsBehindNeck = 4,
        StandingHandsUp = 5,
        StandingHandsTiedBehind = 6,
        StandingHandsBehindNeck = 7,
    };

    // Where a captor stands to hold this hostage.
    engine::Ref<engine::SceneObject> BanditPosition;
    float m_DelayToHeldHostageAnimation = 1.0f;  // seconds of unscaled time
    std::string m_HelpSFX;
    HostageIdleId m_IdleAnimationId = HostageIdleId::Terrified;
    bool m_RotateBeforeBeingHeld = false;
    engine::Vec3 m_HoldRotation{0.0f};  // local Euler angles, degrees

    engine::Event<Hostage> OnReleased;
    engine::Event<Hostage> OnHeldHostage;

    static void Reflect(engine::TypeBuilder<Hostage>& t);

    void Awake() override;
    void Start() override;

    void HoldHostage();
    void Release();

    // The captor, set when a bandit seizes this hostage.
    Dorvane::Characters::Bandit* GetBandit() const { return captor.Get(); }
    void SetBandit(Dorvane::Characters::Bandit* bandit) { captor.Reset(bandit); }
    bool IsHeld() const { return _isHeld; }
    Environment::Room* GetRoom() const { return _room.Get(); }

protected:
    void OnDeath() override;

private:
    void OnRoomReached();

    engine::Ref<Dorvane::Characters::Bandit> captor;
    engine::Ref<engine::Animator> _animator;
    engine::Tween _holdingTween;
    bool _playedHelpSFX = false;
    bool _isHeld = false;
    engine::Ref<Environment::Room> _room;
};

}  // namespace Dorvane::Characters
