/*
 * Checks random draws, probability tests, shuffling, timers and weighted lists, largely by seeding
 * a generator and comparing a replay with what came before. Two seeds are in play:
 * engine::random::Seed makes the integer draws and probability checks repeatable, while the
 * two-float range needs RandomNumber::SetSeed. RandomNumberTest sets the engine seed and resets
 * the statics around its tests, and TimerTest adds a world whose frames are stepped by hand. The
 * weighted list tests use no fixture and seed the lists themselves where a replay matters.
 */
#include "framework/HelperShuffle.h"
#include "framework/RandomNumber.h"
#include "framework/Timer.h"
#include "framework/WeightedList.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using KorvaKit::Utilities::RandomNumber;

class RandomNumberTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the starting seed does not depend on which
    // tests ran before.
    RandomNumberTest() { engine::random::Seed(1234); }
    ~RandomNumberTest() override { engine::ResetAllStatics(); }
};

TEST_F(RandomNumberTest, IntegerDrawsIncludeTheLowerAndExcludeTheUpperBound) {
    // Equal bounds leave nothing below the excluded upper end, and the bound itself is expected
    // back.
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(3, 3), 3);
    // With two possible values, 200 draws miss one of them with a chance of about 2 in 2^200, so
    // comparing whole sets checks both the bounds and the coverage.
    std::set<int> zeroToTwo, vectorDraws;
    for (int i = 0; i < 200; ++i) {
        zeroToTwo.insert(RandomNumber::GetNextRandomNumber(0, 2));
        vectorDraws.insert(RandomNumber::GetNextRandomNumber(glm::ivec2(1, 3)));
    }
    EXPECT_EQ(zeroToTwo, (std::set<int>{0, 1}));
    EXPECT_EQ(vectorDraws, (std::set<int>{1, 2}));
}

TEST_F(RandomNumberTest, FloatVectorDrawStaysInsideBothEnds) {
    for (int i = 0; i < 200; ++i) {
        float v = RandomNumber::GetNextRandomNumber(engine::Vec2(1.0f, 3.0f));
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 3.0f);
    }
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(engine::Vec2(2.0f, 2.0f)), 2.0f);
}

TEST_F(RandomNumberTest, FloatRangeNeedsTheFrameworkSeed) {
    // This has to come before SetSeed, since the error only shows while no seed is set. The engine
    // seed from the fixture does not count as one.
    try {
        RandomNumber::GetNextRandomNumber(0.5f, 1.5f);
        FAIL() << "expected an error without a seed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Seed is not set");
    }
    engine::LogCapture log;
    RandomNumber::SetSeed("replay-7");
    EXPECT_TRUE(log.Contains("Seed: replay-7"));
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(RandomNumber::GetNextRandomNumber(0.5f, 1.5f));
        EXPECT_GE(first.back(), 0.5f);
        EXPECT_LT(first.back(), 1.5f);
    }
    // Setting the same text again must restart the sequence. Exact float equality is right here
    // because the same computation is repeated.
    RandomNumber::SetSeed("replay-7");
    for (float expected : first) EXPECT_EQ(RandomNumber::GetNextRandomNumber(0.5f, 1.5f), expected);
}

TEST_F(RandomNumberTest, ProbabilityPassesWhenAtLeastTheDrawInHundredths) {
    std::vector<int> draws;
    engine::random::Seed(99);
    // Records the raw draws for seed 99. Each case below reseeds with 99, so its checks can be
    // matched one to one with these numbers, provided CheckProbability takes exactly one draw per
    // call.
    for (int i = 0; i < 300; ++i) draws.push_back(RandomNumber::GetNextRandomNumber(0, 100));
    // The edge draws 0 and 50 must occur in the sample, otherwise the cases for 0.0 and 0.5 could
    // not tell "at most" from "less than".
    ASSERT_NE(std::find(draws.begin(), draws.end(), 0), draws.end());
    ASSERT_NE(std::find(draws.begin(), draws.end(), 50), draws.end());

    struct Case {
        float p;
        bool (*expected)(int draw);
    };
    const Case cases[] = {
        {1.0f, [](int) { return true; }},
        {0.0f, [](int d) { return d == 0; }},    // "never" still passes on a draw of 0
        {0.5f, [](int d) { return d <= 50; }},   // 51 draws in 100
        {-0.01f, [](int) { return false; }},
    };
    for (const Case& c : cases) {
        engine::random::Seed(99);
        for (int d : draws) EXPECT_EQ(RandomNumber::CheckProbability(c.p), c.expected(d)) << "p " << c.p << " draw " << d;
    }
}

TEST_F(RandomNumberTest, PassesProbabilityIsStrictSoZeroNeverPassesAndPointNinetyNineIsNotCertain) {
    struct Case {
        float p;
        int minPasses, maxPasses;  // of 10000 draws
    };
    // The ranges leave room for chance: at 0.99 about 9900 passes are expected with a standard
    // deviation near 10, at 0.5 about 5000 with one of 50. The outer cases allow no deviation at
    // all.
    const Case cases[] = {{0.0f, 0, 0}, {-0.5f, 0, 0}, {0.99f, 9850, 9950}, {0.5f, 4800, 5200}, {1.0f, 10000, 10000}};
    for (const Case& c : cases) {
        // Reseeding for each case keeps its count independent of the order and number of the other
        // cases.
        engine::random::Seed(7);
        int passes = 0;
        for (int i = 0; i < 10000; ++i) passes += RandomNumber::PassesProbability(c.p) ? 1 : 0;
        EXPECT_GE(passes, c.minPasses) << "p " << c.p;
        EXPECT_LE(passes, c.maxPasses) << "p " << c.p;
    }
}

TEST_F(RandomNumberTest, RandomElementOfAnEmptyListThrows) {
    std::vector<int> empty;
    EXPECT_THROW(RandomNumber::GetRandomElement(empty), std::out_of_range);
    std::vector<std::string> one{"only"};
    EXPECT_EQ(RandomNumber::GetRandomElement(one), "only");
}

// The next engine draw after `work`, to tell how many draws it consumed.
template <typename F>
int NextDrawAfter(std::uint64_t seed, F work) {
    // Equal results mean that the same number of draws was used. A different number would agree
    // only by chance, about once in 2^30.
    engine::random::Seed(seed);
    work();
    return RandomNumber::GetNextRandomNumber(0, 1 << 30);
}

TEST_F(RandomNumberTest, ShuffleTakesOneDrawPerElementButTheFirst) {
    std::vector<std::string> single{"a"};
    EXPECT_EQ(NextDrawAfter(5, [&] { KorvaKit::Utilities::Helper::Shuffle(single); }), NextDrawAfter(5, [] {}));
    EXPECT_EQ(single, std::vector<std::string>{"a"});

    std::vector<std::string> three{"a", "b", "c"};
    // Repeats the shuffle by hand: a draw below 3 picks the partner of the last element, then a
    // draw below 2 the partner of the middle one. With j3 = 0 and j2 = 0, a b c becomes c b a and
    // then b c a.
    int j3 = 0, j2 = 0;
    const int afterManual = NextDrawAfter(5, [&] {
        j3 = RandomNumber::GetNextRandomNumber(3);
        j2 = RandomNumber::GetNextRandomNumber(2);
    });
    EXPECT_EQ(NextDrawAfter(5, [&] { KorvaKit::Utilities::Helper::Shuffle(three); }), afterManual);
    std::vector<std::string> expected{"a", "b", "c"};
    std::swap(expected[static_cast<std::size_t>(j3)], expected[2]);
    std::swap(expected[static_cast<std::size_t>(j2)], expected[1]);
    EXPECT_EQ(three, expected);
}

class TimerTest : public RandomNumberTest {
protected:
    // Frames of `dt` until Wait() reports done; returns the scaled time waited.
    float WaitOut(KorvaKit::Utilities::Timer& timer, double dt) {
        // The frame runs before Wait(), so the sum includes the frame on which the timer finishes.
        // A timer that never finishes yields -1 after 10000 frames, which fails the caller's lower
        // bound instead of hanging the test.
        float waited = 0.0f;
        for (int i = 0; i < 10000; ++i) {
            world.Frame(dt);
            waited += world.GetTime().DeltaTime();
            if (!timer.Wait()) return waited;
        }
        return -1.0f;
    }
    engine::World world;
};

TEST_F(TimerTest, WaitsARandomisedIntervalThenStaysDoneUntilReset) {
    for (int run = 0; run < 5; ++run) {
        KorvaKit::Utilities::Timer timer;
        timer.m_Delay = 2.0f;
        timer.m_RandomOffset = 0.5f;
        const float waited = WaitOut(timer, 0.05);
        // A delay of 2 with an offset of 0.5 either way gives 1.5 to 2.5 seconds. The slack of
        // 0.06 is one frame of 0.05 plus some rounding.
        EXPECT_GE(waited, 1.5f - 0.06f);
        EXPECT_LE(waited, 2.5f + 0.06f);
        for (int i = 0; i < 10; ++i) {
            world.Frame(0.05);
            EXPECT_FALSE(timer.Wait());
        }
        EXPECT_TRUE(timer.IsReady());
        timer.Reset();
        EXPECT_FALSE(timer.IsReady());
        // One frame of 0.05 is far below the shortest interval of 1.5, so the timer must be
        // waiting again after the reset.
        world.Frame(0.05);
        EXPECT_TRUE(timer.Wait());
    }
}

TEST_F(TimerTest, SlowMotionStretchesTheWait) {
    KorvaKit::Utilities::Timer timer;
    timer.m_Delay = 1.0f;
    world.GetTime().SetTimeScale(0.5f);
    int frames = 0;
    do {
        world.Frame(0.1);
        ++frames;
    } while (timer.Wait());
    // At half speed a frame of 0.1 counts as 0.05, so one second takes 20 frames. The 21st is
    // allowed for float rounding.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
}

TEST_F(TimerTest, ZeroDelayIsDoneAtOnceAndEqualityIsDoneButNotReady) {
    KorvaKit::Utilities::Timer instant;
    world.Frame(0.25);
    EXPECT_FALSE(instant.Wait());
    EXPECT_FALSE(instant.Wait());

    KorvaKit::Utilities::Timer exact;
    // No frame runs between these calls: each Wait() counts the current frame's 0.25 again. Both
    // 0.25 and 0.5 are exact in binary, so the sum really meets the delay. It takes one more call
    // to go past it and make IsReady() true.
    exact.m_Delay = 0.5f;
    EXPECT_TRUE(exact.Wait());   // 0.25 of 0.5
    EXPECT_FALSE(exact.Wait());  // exactly 0.5
    EXPECT_FALSE(exact.IsReady());
    EXPECT_FALSE(exact.Wait());
    EXPECT_TRUE(exact.IsReady());
}

TEST(WeightedListTest, LightestFirstAndWeightZeroNeverPicked) {
    KorvaKit::Utilities::WeightedList<std::string> list;
    // Ordered by weight, C covers no number, B covers 0 and A covers 1 to 5, out of a total of 6.
    list.m_Elements = {{"A", 5}, {"B", 1}, {"C", 0}};
    EXPECT_EQ(list.TotalWeight(), 6);
    EXPECT_EQ(list.Select(0), "B");
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(list.Select(r), "A") << r;

    std::set<std::string> picked;
    // B has one chance in six, so 100 picks without it would happen about once in 80 million runs.
    for (int i = 0; i < 100; ++i) picked.insert(list.GetRandom());
    EXPECT_EQ(picked, (std::set<std::string>{"A", "B"}));  // repeated picks vary
}

TEST(WeightedListTest, TheSameSeedReplaysTheSamePicksAndAnEmptyListGivesTheDefault) {
    KorvaKit::Utilities::WeightedList<int> a, b;
    // Four equal weights make an accidental match over 30 picks practically impossible, so
    // agreement shows that both lists follow the seed.
    a.m_Elements = b.m_Elements = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    a.SetSeed("level-3");
    b.SetSeed("level-3");
    for (int i = 0; i < 30; ++i) EXPECT_EQ(a.GetRandom(), b.GetRandom());

    KorvaKit::Utilities::WeightedList<std::string> empty;
    EXPECT_EQ(empty.GetRandom(), "");
    // A list whose weights add up to 0 has nothing to pick either, and is expected to behave like
    // one without elements.
    empty.m_Elements = {{"x", 0}};
    EXPECT_EQ(empty.GetRandom(), "");
}

}  // namespace
