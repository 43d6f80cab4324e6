// The bot's human-like aim: one seeded stream, reaction times in their range, a first error that
// settles to a small wobble, and the turn arithmetic the look uses.
#include "game/bot/AimError.h"
#include "game/bot/BotSenses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Dorvane::Bot::AimError;

// Takes the reaction time and horizontal error of four targets from one fresh stream. The eight
// numbers are compared exactly, so equal results mean that both the values and the order of the
// draws repeat.
std::vector<float> Draws(std::uint32_t seed) {
    AimError error(seed);
    std::vector<float> out;
    for (int i = 0; i < 4; ++i) {
        error.NewTarget();
        out.push_back(error.ReactionLeft());
        out.push_back(error.Offset().x);
    }
    return out;
}

TEST(AimError, OneSeedPlaysTheSameAndAnotherSeedDiffers) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
}

TEST(AimError, ReactionsFallInTheirRangeAndTheFirstErrorSettlesToTheWobble) {
    AimError error(3);
    // The limits are read from the object, so the test follows a change of tuning.
    const auto& tuning = error.Tuning();
    double first = 0.0, settled = 0.0;
    constexpr int kTargets = 400;
    for (int i = 0; i < kTargets; ++i) {
        error.NewTarget();
        const float reaction = error.ReactionLeft();
        EXPECT_GE(reaction, tuning.reactionMin);
        EXPECT_LT(reaction, tuning.reactionMax);
        first += glm::length(error.Offset());
        // Advancing by exactly the reaction time must use it up to 0; the three seconds after that
        // let the first error die away until the wobble is left.
        error.Advance(reaction);
        EXPECT_EQ(error.ReactionLeft(), 0.0f);
        error.Advance(3.0f);
        settled += glm::length(error.Offset());
    }
    first /= kTargets;
    settled /= kTargets;
    // The mean length of a two-axis normal error is its spread times sqrt(pi/2).
    EXPECT_NEAR(first, std::hypot(tuning.acquireDegrees, tuning.wobbleDegrees) * 1.2533, 0.4);
    // The wobble's spread stands alone here, whereas the first error above combines both spreads
    // as a root of summed squares.
    EXPECT_NEAR(settled, tuning.wobbleDegrees * 1.2533, 0.1);
}

TEST(AimError, TheStreamsNormalDrawsHaveSpreadOne) {
    AimError error(11);
    double sum = 0.0, squares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const double x = error.Gaussian();
        // One infinite or NaN draw would spoil both sums, so the loop ends at the first.
        ASSERT_TRUE(std::isfinite(x));
        sum += x;
        squares += x * x;
    }
    // The mean of 20000 draws scatters by about 1/sqrt(20000) = 0.007, so 0.03 leaves roughly four
    // times that.
    EXPECT_NEAR(sum / kDraws, 0.0, 0.03);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 1.0, 0.03);
}

TEST(LookTurns, TurningByTheMeasuredAnglesReachesTheTarget) {
    struct Case {
        engine::Vec3 from, to;
        engine::Vec2 expected;
    };
    // The expected x is the turn to the side and y the turn upwards, in degrees. In the last case
    // the headings are about -179.43 and 179.43: their plain difference is 358.85, which must wrap
    // to -1.1459.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {90, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {-90, 0}},
        {{0, 0, 1}, {0, 1, 1}, {0, 45}},
        {{-0.01f, 0, -1}, {0.01f, 0, -1}, {-1.1459f, 0}},  // across the back, the short way
    };
    for (const Case& c : cases) {
        const engine::Vec2 turn = Dorvane::Bot::TurnBetween(glm::normalize(c.from), glm::normalize(c.to));
        EXPECT_NEAR(turn.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(turn.y, c.expected.y, 1e-3f);
        const engine::Vec3 reached = Dorvane::Bot::Turned(glm::normalize(c.from), turn);
        // A dot product above 0.9999 means the two directions are within about 0.8 degrees, so
        // applying the turn undoes the measuring.
        EXPECT_GT(glm::dot(reached, glm::normalize(c.to)), 0.9999f);
    }
}

}  // namespace
