#include "engine/core/World.h"
#include "engine/events/UniqueListeners.h"

#include <gtest/gtest.h>

namespace {

TEST(UniqueListeners, ASecondListenToTheSameEventIsRefusedUntilTheFirstStops) {
    engine::Event<int> event;
    engine::Event<int> other;
    int calls = 0;
    engine::UniqueListeners listeners;
    EXPECT_TRUE(listeners.Listen(event, [&](int) { ++calls; }));
    EXPECT_FALSE(listeners.Listen(event, [&](int) { ++calls; }));
    EXPECT_TRUE(listeners.Listen(other, [&](int) { ++calls; })) << "another event is another list";
    event.Raise(1);
    EXPECT_EQ(calls, 1);
    listeners.Stop(event);
    event.Raise(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listeners.Listen(event, [&](int) { ++calls; }));
    event.Raise(1);
    EXPECT_EQ(calls, 2);
}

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

// Handlers are called in place, never copied per raise, even while a raise subscribes many more.
TEST(Event, RaiseCallsHandlersInPlaceWhileSubscriptionsGrowTheList) {
    struct Counted {
        int* copies;
        std::vector<engine::Subscription>* added;
        engine::Event<int>* event;
        std::vector<int> payload = std::vector<int>(8, 7);  // read after the list has grown
        Counted(int* c, std::vector<engine::Subscription>* a, engine::Event<int>* e) : copies(c), added(a), event(e) {}
        Counted(const Counted& other) : copies(other.copies), added(other.added), event(other.event), payload(other.payload) { ++*copies; }
        Counted(Counted&&) = default;
        void operator()(int v) {
            for (int i = 0; i < 64; ++i) added->push_back(event->Subscribe([](int) {}));
            EXPECT_EQ(payload.back() + v, 8);
        }
    };
    engine::Event<int> event;
    int copies = 0;
    std::vector<engine::Subscription> added;
    engine::Subscription token = event.Subscribe(Counted(&copies, &added, &event));
    const int afterSubscribe = copies;
    for (int i = 0; i < 4; ++i) event.Raise(1);
    EXPECT_EQ(copies, afterSubscribe);
    EXPECT_EQ(event.Count(), 1u + 4u * 64u);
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
