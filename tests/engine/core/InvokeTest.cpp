// Delayed calls by name on a component: pending while they wait, cancelled by name or all at once, gone
// with their component, and untouched by a kill of every tween.
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Turret : engine::Component {
    std::vector<std::string> calls;
};

class InvokeTest : public ::testing::Test {
protected:
    InvokeTest() { world.CreateScene("Range"); }
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed time. Run(0.4) gives 20 frames of 0.02;
        // without it, a sum just under 0.4 would add a 21st.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02) world.Frame(0.02);
    }
    Turret& Make() { return *world.CreateObject("Turret").AddComponent<Turret>(); }

    engine::World world;
};

TEST_F(InvokeTest, ACallIsPendingUntilItRunsOnce) {
    Turret& turret = Make();
    turret.Invoke("Fire", 0.5f, [&] { turret.calls.push_back("fire"); });
    EXPECT_TRUE(turret.IsInvoking("Fire"));
    EXPECT_FALSE(turret.IsInvoking("Reload"));
    // 0.4 s is short of the 0.5 s delay; the next Run brings the total to 0.6 s and the call falls
    // due.
    Run(0.4);
    EXPECT_TRUE(turret.calls.empty());
    Run(0.2);
    EXPECT_EQ(turret.calls, std::vector<std::string>{"fire"});
    EXPECT_FALSE(turret.IsInvoking("Fire"));
    EXPECT_FALSE(turret.IsInvoking());
}

TEST_F(InvokeTest, CancelByNameLeavesTheOthersAndAMethodCanBeInvokedByName) {
    Turret& turret = Make();
    // Registers the callable under a name, which is what lets the Invoke below pass only a name
    // and a delay and return true.
    turret.Invokable("Reload", [&] { turret.calls.push_back("reload"); });
    turret.Invoke("Fire", 0.2f, [&] { turret.calls.push_back("fire"); });
    turret.Invoke("Fire", 0.3f, [&] { turret.calls.push_back("fire again"); });
    EXPECT_TRUE(turret.Invoke("Reload", 0.1f));
    // Two calls wait under "Fire" and both must go, while "Reload" stays pending.
    turret.CancelInvoke("Fire");
    EXPECT_FALSE(turret.IsInvoking("Fire"));
    EXPECT_TRUE(turret.IsInvoking());
    Run(0.5);
    EXPECT_EQ(turret.calls, std::vector<std::string>{"reload"});
    turret.Invoke("Reload", 0.1f);
    // Without a name it cancels whatever is pending, so the 0.3 s that follow outlast the 0.1 s
    // delay and calls keeps its single entry.
    turret.CancelInvoke();
    Run(0.3);
    EXPECT_EQ(turret.calls.size(), 1u);
}

TEST_F(InvokeTest, CallsDieWithTheirComponentButSurviveAKillOfEveryTween) {
    Turret& survivor = Make();
    int survivorCalls = 0;
    survivor.Invoke("Ping", 0.2f, [&] { ++survivorCalls; });
    Turret& doomed = Make();
    int doomedCalls = 0;
    doomed.Invoke("Ping", 0.2f, [&] { ++doomedCalls; });
    engine::Tweens::KillAll();
    // The destroy takes effect at the end of the first 0.02 s frame, long before the 0.2 s delay
    // is up, so the doomed call never comes due.
    world.Destroy(doomed.GetObject());
    Run(0.5);
    EXPECT_EQ(survivorCalls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

}  // namespace
