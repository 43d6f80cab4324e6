/*
 * Runs the transform tweens against a real world and compares poses part-way and at the end. A DO
 * function starts a tween on a transform, world.Frame advances it, and the test then reads the
 * transform back. Tests that check a mid-point mostly set linear easing so that the expected value
 * is plain proportion. The later tests cover how tweens end: by completion, by DOKill or with
 * their object.
 */
#include "engine/core/TransformTweens.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class TransformTweens : public ::testing::Test {
protected:
    void Frames(int n) {
        // An eighth of a second is exact in binary, so 8 frames add up to exactly 1 s and 4 to 0.5
        // s, with no rounding drift at the moments the tests check.
        for (int i = 0; i < n; ++i) world.Frame(0.125);
    }
    World world;
    SceneObject& object = world.CreateObject("Mover");
    Transform& transform = object.GetTransform();
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TransformTweens, MovesInWorldAndLocalSpace) {
    SceneObject& child = world.CreateObject("Child", &object);
    SceneObject& other = world.CreateObject("Other");
    transform.SetPosition({10, 0, 0});
    // The target is a world position. With the parent at x = 10, the child ends at local (0, 4,
    // 0), which the last check confirms.
    DOMove(child.GetTransform(), {10, 4, 0}, 0.5f);
    DOLocalMoveX(other.GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 1.0f);
    Frames(2);
    ExpectNear(other.GetTransform().LocalPosition(), {2, 0, 0});
    ExpectNear(child.GetTransform().Position(), {10, 4, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 4, 0});
}

TEST_F(TransformTweens, SingleAxisMovesLeaveTheOtherAxesFree) {
    DOMoveY(transform, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    // Half-way through, y is written back unchanged. The tween must go on writing y alone, or x =
    // 5 and z = 7 would be lost by the end.
    transform.SetPosition({5, transform.Position().y, 7});  // someone else moves x and z meanwhile
    Frames(4);
    ExpectNear(transform.Position(), {5, 3, 7});
}

TEST_F(TransformTweens, FastRotationTakesTheShortWay) {
    transform.SetEulerAngles({0, 350, 0});
    DORotate(transform, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    // From 350 to 10 the short way is 20 degrees through 0, so half-way is yaw 0. The long way
    // round would be at 180 here.
    Frames(4);
    EXPECT_NEAR(math::Angle(transform.Rotation(), math::Euler({0, 0, 0})), 0.0f, 0.05f);
}

TEST_F(TransformTweens, BeyondThreeSixtyTurnsTheWholeWay) {
    int turnsSeen = 0;
    float last = 0.0f;
    DOLocalRotate(transform, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
        const float yaw = transform.LocalEulerAngles().y;
        // Each frame turns 90 degrees, so yaw climbs until a full turn drops it from 270 to about
        // 0. A drop of more than 180 between updates therefore marks a wrap, and 720 degrees give
        // two.
        if (yaw < last - 180.0f) ++turnsSeen;  // wrapped past 360
        last = yaw;
    });
    Frames(2);
    EXPECT_NEAR(math::Angle(transform.LocalRotation(), math::Euler({0, 180, 0})), 0.0f, 0.05f);
    Frames(6);
    EXPECT_EQ(turnsSeen, 2);
    EXPECT_NEAR(math::Angle(transform.LocalRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweens, LocalAxisAddSpinsEndlesslyAboutItsOwnAxis) {
    transform.SetLocalEulerAngles({90, 0, 0});  // pitched: its own up is the world's forward or back
    const Vec3 ownAxis = transform.Up();
    Tween spin = DOLocalRotate(transform, {0, 360, 0}, 1.0f, RotateMode::LocalAxisAdd)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    Frames(10);  // 1.25 turns
    ExpectNear(transform.Up(), ownAxis);
    // 1.25 turns are 450 degrees, the same pose as 90. The spin is multiplied on the right of the
    // pitch, which makes it a turn about the object's own axis and leaves Up unchanged.
    EXPECT_NEAR(math::Angle(transform.LocalRotation(), math::Euler({90, 0, 0}) * math::Euler({0, 90, 0})), 0.0f, 0.05f);
    EXPECT_TRUE(spin.IsActive());
    // A tween with -1 loops does not finish by itself, so it has to be killed; DOKill returns how
    // many tweens it ended.
    EXPECT_EQ(DOKill(transform), 1);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TransformTweens, SpeedBasedRotationUsesDegreesPerSecond) {
    // With SetSpeedBased the 90.0f is a speed, not a duration: 90 degrees at 90 per second take 1
    // s, so 4 frames reach 45 degrees.
    Tween t = DORotate(transform, {0, 90, 0}, 90.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(math::Angle(transform.Rotation(), math::Euler({0, 45, 0})), 0.0f, 0.05f);
    Frames(4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TransformTweens, LookAtFacesThePoint) {
    transform.SetPosition({1, 0, 1});
    DOLookAt(transform, {1, 0, -5}, 0.5f);
    Frames(4);
    // From (1, 0, 1) to (1, 0, -5) the offset is (0, 0, -6), which normalises to (0, 0, -1).
    ExpectNear(transform.Forward(), {0, 0, -1});
}

TEST_F(TransformTweens, ScalesUniformlyAndPerAxis) {
    DOScale(transform, 2.0f, 0.5f);
    Frames(4);
    ExpectNear(transform.LocalScale(), {2, 2, 2});
    DOScaleZ(transform, 0.5f, 0.5f);
    Frames(4);
    ExpectNear(transform.LocalScale(), {2, 2, 0.5f});
}

TEST_F(TransformTweens, PunchesReturnToTheStart) {
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalEulerAngles({0, 30, 0});
    DOPunchPosition(transform, {0, 1, 0}, 0.5f);
    // Three loops of 0.5 s last 1.5 s, exactly the 12 frames run below. Incremental loops add each
    // loop's net change, and a punch ends where it began, so the scale must still come back to 1.
    DOPunchScale(transform, {0.3f, 0.3f, 0.3f}, 0.5f, 10, 1.0f).SetLoops(3, LoopType::Incremental);
    DOPunchRotation(transform, {20, 0, 0}, 0.5f, 1, 1.0f);
    Frames(2);
    EXPECT_NE(transform.LocalPosition(), Vec3(1, 2, 3));
    Frames(10);
    ExpectNear(transform.LocalPosition(), {1, 2, 3});
    ExpectNear(transform.LocalScale(), {1, 1, 1});
    EXPECT_NEAR(math::Angle(transform.LocalRotation(), math::Euler({0, 30, 0})), 0.0f, 0.05f);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TransformTweens, JumpArcsAndLandsOnTheEnd) {
    float highest = 0.0f;
    int landings = 0;
    bool wasUp = false;
    DOJump(transform, {8, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        const float y = transform.Position().y;
        highest = std::max(highest, y);
        // Counts a landing only on the step from above the ground to the ground, so resting at y =
        // 0 is not counted twice. Two jumps in 1 s touch down at 0.5 s and 1 s.
        if (wasUp && y < 0.01f) ++landings;
        wasUp = y > 0.01f;
    });
    Frames(2);
    ExpectNear(transform.Position(), {2, 2, 0});  // top of the first arc, a quarter of the way
    Frames(6);
    ExpectNear(transform.Position(), {8, 0, 0});
    EXPECT_NEAR(highest, 2.0f, 1e-4f);
    EXPECT_EQ(landings, 2);
}

TEST_F(TransformTweens, DieSilentlyWithTheirObject) {
    int calls = 0;
    Tween move = DOMove(transform, {5, 5, 5}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Sequence s = Tweens::Sequence().Append(DOScale(transform, 3.0f, 1.0f));
    Frames(2);
    // Destroyed a quarter of the way in. The ten frames after it last longer than either tween,
    // and calls must stay 0: neither OnComplete nor OnKill may fire for a dead target.
    world.Destroy(object);
    Frames(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());  // finished without touching the dead transform
}

}  // namespace
