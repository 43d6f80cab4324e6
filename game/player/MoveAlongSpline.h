#pragma once
// The player's run along the level's path between rooms, without touch input: the path look turns the
// view (and so the body) towards a point a little ahead on the path, and the run pushes the kit's move
// input straight ahead until the path ends. A player held still for 60 run frames is put back onto the
// path a little further on, one unit up.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Timer.h"
#include "game/flow/PlayerLink.h"

#include <cstdint>
#include <deque>

namespace engine {
class SplineContainer;
}
namespace Tessaly::Brackwell {
class CameraLook;
class Character;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Characters::Behaviours::Player {

class MoveAlongSpline final : public engine::Component, public IPlayerRailRun {
    DORVANE_OBJECT(MoveAlongSpline, engine::Component)

public:
    static constexpr std::size_t MovementRecordingCapacity = 60;
    static constexpr float kStuckMovement = 0.01f;

    // The level's run path.
    engine::Ref<engine::SplineContainer> m_Path;
    bool m_Look = false;
    // Path fractions ahead of the player: where the view aims, and where the run heads.
    float m_LookLookAhead = 0.05f;
    engine::Vec3 m_LookOffset{0.0f};
    float LOOK_SPEED = 10.0f;
    bool m_Move = false;
    float m_LookAhead = 0.01f;
    // Degrees, and the speed factors at their ends (y at the low angle, x at the high one).
    engine::Vec2 m_SteerAngleLimit{10.0f, 60.0f};
    engine::Vec2 m_SteerSpeedMultiplier{0.1f, 1.0f};
    KorvaKit::Utilities::Timer m_StartDelay;
    // The fraction SetAtSpline places the player at (an authoring aid).
    float m_SplineRange = 0.0f;
    std::uint32_t m_GroundLayer = 1u;
    KorvaKit::Utilities::Timer m_StuckTimer;

    static void Reflect(engine::TypeBuilder<MoveAlongSpline>& t);

    void Awake() override;
    void Update() override;

    bool Look() const { return m_Look; }
    bool Move() const { return m_Move; }
    // Switching either off also zeroes the kit's look (or move) input at once.
    void SetLook(bool look) override;
    void SetMove(bool move) override;

    // Authoring aids: onto the path at m_SplineRange, or at its first knot facing along it.
    void SetAtSpline();
    void MoveToSplineFirstPoint();

    engine::Vec3 TargetLookAt() const { return targetLookAt; }
    double CurrentPercentage() const { return _currentPercentage; }
    float MovementAmountInLastSecond() const { return _movementAmountInLastSecond; }
    std::size_t RecordedMovements() const { return _movementsInLastFrames.size(); }

private:
    void PathLook();
    void PathRun();
    void CheckStuck();
    void FixStuck();
    void ResetStuckRecord();
    double Project() const;
    float SteerFactor() const;
    void PlaceAt(const engine::Vec3& position);

    engine::Ref<Tessaly::Brackwell::CameraLook> _cameraLook;
    double _currentPercentage = 0.0;
    double _lookaheadPercentage = 0.0;
    engine::Ref<Tessaly::Brackwell::Character> _character;
    double _lookLookaheadPercentage = 0.0;
    // Never assigned, as the run always was: the steering angle is measured against it and reads 0.
    engine::Vec3 _lookDir{0.0f};
    engine::Vec3 targetLookAt{0.0f};
    float _movementAmountInLastSecond = 0.0f;
    float _movementDelta = 0.0f;
    std::deque<float> _movementsInLastFrames;
    engine::Vec3 _positionAtLastFrame{0.0f};
    bool _compensationInProgress = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player
