/*
 * Pins down who may raise an event, which handlers a raise reaches while the list changes under
 * it, and when a subscription ends. The tests raise through a Channel, subscribe lambdas that
 * write to locals, and then check those locals. Subscriptions are held by tokens, by a
 * UniqueListeners set or by a component, and each of these holders has a test that ends them.
 * Where tokens are locals they are mostly declared after the channel, so they unsubscribe while it
 * still exists; one test reverses that on purpose.
 */
#include "engine/core/World.h"
#include "engine/events/UniqueListeners.h"

#include <gtest/gtest.h>

namespace {

// The tests' own events: a channel owns its event and raises what it is handed.
template <typename... Args>
struct Channel {
    // The first template argument names the owner type. Passing Channel itself is what lets Raise
    // below call the event's own Raise, which code outside the owner cannot do.
    engine::Event<Channel, Args...> event;
    void Raise(Args... args) const { event.Raise(args...); }
};

// Turns "may this type be raised from here" into a compile-time yes or no: an inaccessible or
// missing Raise makes the concept false instead of breaking the build, so the static_asserts can
// demand a refusal.
template <typename E, typename... Args>
concept RaisableBy = requires(const E& e, Args... args) { e.Raise(args...); };

TEST(UniqueListeners, ASecondListenToTheSameEventIsRefusedUntilTheFirstStops) {
    Channel<int> channel;
    Channel<int> otherChannel;
    auto& event = channel.event;
    auto& other = otherChannel.event;
    int calls = 0;
    engine::UniqueListeners listeners;
    EXPECT_TRUE(listeners.Listen(event, [&](int) { ++calls; }));
    EXPECT_FALSE(listeners.Listen(event, [&](int) { ++calls; }));
    EXPECT_TRUE(listeners.Listen(other, [&](int) { ++calls; })) << "another event is another list";
    channel.Raise(1);
    EXPECT_EQ(calls, 1);
    // Stopping frees the slot for this event: the raise after it leaves calls at 1, and a new
    // Listen is accepted again.
    listeners.Stop(event);
    channel.Raise(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listeners.Listen(event, [&](int) { ++calls; }));
    channel.Raise(1);
    EXPECT_EQ(calls, 2);
}

TEST(Event, OnlyTheOwnerRaisesAndEveryoneElseSeesTheSink) {
    static_assert(!RaisableBy<engine::Event<Channel<int>, int>, int>, "an event's raise is its owner's alone");
    static_assert(!RaisableBy<engine::EventSink<int>, int>, "a sink subscribes, it cannot raise");
    static_assert(RaisableBy<Channel<int>, int>, "the owner raises through its own operation");
    Channel<int> channel;
    engine::EventSink<int>& sink = channel.event;
    int heard = 0;
    engine::Subscription token = sink.Subscribe([&](int v) { heard += v; });
    channel.Raise(5);
    EXPECT_EQ(heard, 5);
}

TEST(Event, RaiseWorksOnTheHandlersPresentWhenItStarts) {
    Channel<int> channel;
    auto& event = channel.event;
    std::vector<int> calls;
    engine::Subscription late;
    engine::Subscription second;
    engine::Subscription first = event.Subscribe([&](int v) {
        calls.push_back(v);
        second.Reset();  // removed during the raise: skipped
        // Joins the list while the raise is still running, so 101 must not show up in calls for
        // Raise(1).
        late = event.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    second = event.Subscribe([&](int v) { calls.push_back(-v); });
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // Clears the handler added by the first raise, so the next one starts with first alone. That
    // handler subscribes late again, which is why only the front element is checked.
    late.Reset();
    channel.Raise(2);
    EXPECT_EQ(calls.front(), 2);
}

// Handlers are called in place, never copied per raise, even while a raise subscribes many more.
TEST(Event, RaiseCallsHandlersInPlaceWhileSubscriptionsGrowTheList) {
    struct Counted {
        int* copies;
        std::vector<engine::Subscription>* added;
        engine::EventSink<int>* event;
        // Eight sevens, so with v = 1 the check in operator() is 7 + 1 = 8. Reading it after 64
        // new subscriptions fails if the running handler's storage went away as the list grew.
        std::vector<int> payload = std::vector<int>(8, 7);  // read after the list has grown
        Counted(int* c, std::vector<engine::Subscription>* a, engine::EventSink<int>* e) : copies(c), added(a), event(e) {}
        // Only copies are counted, not moves. Subscribing may copy, so the test takes its baseline
        // after Subscribe and then demands no further copies.
        Counted(const Counted& other) : copies(other.copies), added(other.added), event(other.event), payload(other.payload) { ++*copies; }
        Counted(Counted&&) = default;
        void operator()(int v) {
            for (int i = 0; i < 64; ++i) added->push_back(event->Subscribe([](int) {}));
            EXPECT_EQ(payload.back() + v, 8);
        }
    };
    Channel<int> channel;
    auto& event = channel.event;
    int copies = 0;
    std::vector<engine::Subscription> added;
    engine::Subscription token = event.Subscribe(Counted(&copies, &added, &event));
    const int afterSubscribe = copies;
    for (int i = 0; i < 4; ++i) channel.Raise(1);
    EXPECT_EQ(copies, afterSubscribe);
    // The counted handler plus 64 empty ones from each of four raises: 257.
    EXPECT_EQ(event.Count(), 1u + 4u * 64u);
}

TEST(Event, DuplicatesAreAllowedAndTokensUnsubscribeOnDestruction) {
    Channel<> channel;
    auto& event = channel.event;
    int count = 0;
    {
        auto a = event.Subscribe([&] { ++count; });
        auto b = event.Subscribe([&] { ++count; });
        channel.Raise();
        EXPECT_EQ(count, 2);
    }
    channel.Raise();
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ListenersEndWithTheirComponent) {
    engine::World world;
    Channel<int> channel;
    auto& event = channel.event;
    struct Listener : engine::Component {
        int heard = 0;
    };
    auto& object = world.CreateObject("Listener");
    auto* listener = object.AddComponent<Listener>();
    // The lambda keeps a raw pointer to the component, so the subscription has to end no later
    // than the component does.
    listener->Listen(event, [listener](int v) { listener->heard += v; });
    channel.Raise(3);
    EXPECT_EQ(listener->heard, 3);
    world.DestroyImmediate(object);
    world.Frame(0.016);
    channel.Raise(4);  // would be a use-after-free if the listener survived
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, TokenOutlivingItsEventIsHarmless) {
    engine::Subscription token;
    {
        Channel<> channel;
        token = channel.event.Subscribe([] {});
    }
    token.Reset();
    EXPECT_FALSE(token.Active());
}

}  // namespace
