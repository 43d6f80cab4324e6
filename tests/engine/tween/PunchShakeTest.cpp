/*
 * Checks the punch and shake tweens, which move a vector about and bring it back to where it
 * began. The fixture's helper runs a tween to its end and returns the values it wrote, and the
 * tests judge that record by its peaks, sign changes and last entry. Shakes draw on the seeded
 * random generator, so those tests seed it before making the tween.
 */
#include "TweenFixture.h"

#include "engine/base/Random.h"

#include <algorithm>

namespace engine::testing_tween {
namespace {

class PunchShake : public TweenFixture {
protected:
    // Runs a Vec3 tween made by `make` to its end, returning every value it wrote.
    template <typename Make>
    std::vector<Vec3> Trace(Vec3 start, Make make) {
        // The start must be in place before the tween is made, because its getter reads this
        // field.
        value = start;
        std::vector<Vec3> seen;
        Tween t = make([this] { return value; },
                       [this, &seen](Vec3 v) {
                           value = v;
                           seen.push_back(v);
                       })
                      .SetEase(Ease::Linear);
        // The step limit allows a little over eight seconds, so a tween that never ends fails the
        // check below instead of hanging the test. The setter holds a reference to the local list,
        // so the tween has to be over before the function returns.
        for (int i = 0; i < 1000 && t.IsActive(); ++i) manager.Update(1.0f / 120.0f, 1.0f / 120.0f);
        EXPECT_FALSE(t.IsActive());
        return seen;
    }
    // Shared by the getter and setter handed to the tween.
    Vec3 value{0.0f};
};

TEST_F(PunchShake, PunchSwingsOutAndSettlesExactlyOnTheStart) {
    const Vec3 start(1, 2, 3);
    const auto seen = Trace(start, [](auto get, auto set) { return Tweens::Punch(get, set, Vec3(0, 1, 0), 1.0f, 10, 1.0f); });
    ASSERT_FALSE(seen.empty());
    // Compared exactly, so a punch leaves no small offset behind that repeated punches could add
    // up.
    EXPECT_EQ(seen.back(), start);
    float high = 0.0f, low = 0.0f;
    for (const Vec3& v : seen) {
        high = std::max(high, v.y - start.y);
        low = std::min(low, v.y - start.y);
        EXPECT_EQ(v.x, start.x);
    }
    EXPECT_NEAR(high, 1.0f, 0.02f);  // the first swing reaches the punch
    EXPECT_LT(low, -0.5f);           // full elasticity swings back past the start
}

// With no elasticity the value only moves out along the punch and back, so its x never goes
// negative.
TEST_F(PunchShake, ZeroElasticityNeverSwingsBackPastTheStart) {
    const auto seen = Trace(Vec3(0.0f), [](auto get, auto set) { return Tweens::Punch(get, set, Vec3(2, 0, 0), 0.5f, 10, 0.0f); });
    for (const Vec3& v : seen) EXPECT_GE(v.x, 0.0f);
    EXPECT_EQ(seen.back(), Vec3(0.0f));
}

TEST_F(PunchShake, PunchSwingsFasterWithMoreVibrato) {
    auto crossings = [this](int vibrato) {
        const auto seen = Trace(Vec3(0.0f), [vibrato](auto get, auto set) {
            return Tweens::Punch(get, set, Vec3(1, 0, 0), 1.0f, vibrato, 1.0f);
        });
        int n = 0;
        // Counts changes between positive and not positive from one sample to the next: 0.4, -0.2,
        // 0.1 gives 2.
        for (std::size_t i = 1; i < seen.size(); ++i) n += (seen[i - 1].x > 0.0f) != (seen[i].x > 0.0f) ? 1 : 0;
        return n;
    };
    EXPECT_GT(crossings(10), crossings(2));
}

TEST_F(PunchShake, ShakeStaysInsideItsStrengthAndEndsOnTheStart) {
    random::Seed(7);
    const Vec3 start(5, 0, 0);
    // Strength is a limit per axis, and an axis with strength 0 must not move at all.
    const Vec3 strength(1, 0.5f, 0);
    const auto seen = Trace(start, [&](auto get, auto set) { return Tweens::Shake(get, set, 0.5f, strength, 20, 90); });
    EXPECT_EQ(seen.back(), start);
    float moved = 0.0f;
    for (const Vec3& v : seen) {
        const Vec3 d = v - start;
        EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        moved = std::max(moved, std::fabs(d.x) + std::fabs(d.y));
    }
    // Guards against a shake that passes the limits above by hardly moving.
    EXPECT_GT(moved, 0.1f);
}

TEST_F(PunchShake, ShakeReplaysWithTheSameSeed) {
    auto run = [this] {
        // Seeding inside the helper restarts the random sequence for each run, so both records
        // must match value for value.
        random::Seed(42);
        return Trace(Vec3(0.0f), [](auto get, auto set) { return Tweens::Shake(get, set, 0.3f, 2.0f); });
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine::testing_tween
