#pragma once
// An enemy's gradual sight of the player: seen without a break for m_DelayToSpot seconds the player is
// spotted, and stays spotted until the progress has drained back at the forget rate. A player in cover
// is never seen. SightTest is the sight line that the triggers watching other bandits share.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <functional>

namespace Dorvane::Characters::Behaviours::NPC {

struct SightTest {
    float maxDistance = 20.0f;
    float fov = 60.0f;  // degrees off the forward direction
    std::uint32_t lineOfSightLayer = 0xFFFFFFFFu;

    // Whether `eye` (looking along `forward`) sees `target` + 1 up: within the distance and angle, and the
    // first thing a ray meets passes `accept`.
    bool Sees(engine::World& world, const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& target,
              const std::function<bool(engine::SceneObject& hit)>& accept, engine::Vec3* direction = nullptr) const;
};

class SpotPlayerBehaviour : public engine::Component {
    DORVANE_OBJECT(SpotPlayerBehaviour, engine::Component)

public:
    float m_MaxDistance = 20.0f;
    float m_FOV = 60.0f;
    std::uint32_t m_LineOfSightLayer = 0xFFFFFFFFu;
    float m_DelayToSpot = 1.0f;
    float m_DelayToForget = 2.0f;
    engine::Vec3 m_Offset{0.0f, 1.6f, 0.0f};
    float m_SpottingProgress = 0.0f;

    static void Reflect(engine::TypeBuilder<SpotPlayerBehaviour>& t);

    void Update() override;

    bool Spotted() const { return spotted; }
    // The sight test on the player this frame.
    bool SeesPlayer() const;

private:
    bool spotted = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
