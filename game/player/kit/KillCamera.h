#pragma once
// What the weapon needs of the mission's kill camera, and the rule that makes one pellet per mission the
// kill-camera shot. The kill camera of the player views fills KillCamera::Current; without one no shot
// becomes a kill shot.
#include "engine/base/Math.h"
#include "engine/events/Event.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Tessaly::Brackwell {

namespace Legacy {
class Projectile;
}

class IKillCamera {
public:
    virtual ~IKillCamera() = default;
    // Has followed a shot once in this scene.
    virtual bool HasStartedOnce() const = 0;
    virtual bool IsActive() const = 0;
    // Carries the projectile to `hitPoint` on `target` and calls `arrived` there.
    virtual void StartFollowing(Legacy::Projectile& projectile, const engine::Vec3& hitPoint, engine::Transform* target,
                                std::function<void()> arrived) = 0;
    // Raised with IsActive whenever it changes; none when the kill camera does not tell.
    virtual engine::EventSink<bool>* ActiveChangedEvent() { return nullptr; }
};

struct KillCamera {
    static IKillCamera* Current;
};

// One pellet's standing, in the order the rule tests it.
struct KillShotCase {
    bool useKillCam = true;
    bool killCamStartedOnce = false;
    bool hasReceiver = true;
    bool killCamActive = false;
    int enemiesAlive = 1;
    bool receiverOfHostage = false;
    bool receiverIsArmor = false;
    bool willDie = true;
    bool characterDead = false;
    // A fleeing bandit, or one that will flee on to another room.
    bool fleeingOrLeaving = false;
};

// The pellet becomes the kill shot: it would kill the mission's last living bandit, is not stopped by
// armour and the kill camera has not run in this scene.
inline bool IsKillShot(const KillShotCase& c) {
    return c.useKillCam && !c.killCamStartedOnce && c.hasReceiver && !c.killCamActive && c.enemiesAlive == 1 &&
           !c.receiverOfHostage && !c.receiverIsArmor && c.willDie && !c.characterDead && !c.fleeingOrLeaving;
}

}  // namespace Tessaly::Brackwell
