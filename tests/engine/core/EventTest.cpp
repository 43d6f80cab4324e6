#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

TEST(Event, RaiseWorksOnTheHandlersPresentWhenItStarts) {
    engine::Event<int> event;
    std::vector<int> calls;
    engine::Subscription late;
    engine::Subscription second;
    engine::Subscription first = event.Subscribe([&](int v) {
        calls.push_back(v);
        second.Reset();  // removed during the raise: skipped
        late = event.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    second = event.Subscribe([&](int v) { calls.push_back(-v); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    late.Reset();
    event.Raise(2);
    EXPECT_EQ(calls.front(), 2);
}

TEST(Event, DuplicatesAreAllowedAndTokensUnsubscribeOnDestruction) {
    engine::Event<> event;
    int count = 0;
    {
        auto a = event.Subscribe([&] { ++count; });
        auto b = event.Subscribe([&] { ++count; });
        event.Raise();
        EXPECT_EQ(count, 2);
    }
    event.Raise();
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ListenersEndWithTheirComponent) {
    engine::World world;
    engine::Event<int> event;
    struct Listener : engine::Component {
        int heard = 0;
    };
    auto& object = world.CreateObject("Listener");
    auto* listener = object.AddComponent<Listener>();
    listener->Listen(event, [listener](int v) { listener->heard += v; });
    event.Raise(3);
    EXPECT_EQ(listener->heard, 3);
    world.DestroyImmediate(object);
    world.Frame(0.016);
    event.Raise(4);  // would be a use-after-free if the listener survived
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, TokenOutlivingItsEventIsHarmless) {
    engine::Subscription token;
    {
        engine::Event<> event;
        token = event.Subscribe([] {});
    }
    token.Reset();
    EXPECT_FALSE(token.Active());
}

}  // namespace
