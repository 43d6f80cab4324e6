/*
 * Checks the event channels, both with and without values. A typed channel holds two separate
 * lists, one for handlers that take the values and one for handlers without parameters, and the
 * form of Raise decides which is called. TestRaise sends the channel's stored test values instead
 * of values from the caller. The last test creates a channel through the type registry, as content
 * does.
 */
#include "framework/GameEvents.h"
#include "framework/RegisterFrameworkTypes.h"

#include "engine/reflect/LoadContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KorvaKit::Events;

TEST(GameEventTest, RaiseWithoutSubscribersDoesNothing) {
    GameEvent<> channel;
    EXPECT_NO_THROW(channel.Raise());
    GameEventVector3 typed;
    EXPECT_NO_THROW(typed.Raise(engine::Vec3(1, 2, 3)));
    EXPECT_NO_THROW(typed.TestRaise());
}

// Equal handlers are not merged: the first raise calls both, making 2, and after one is dropped
// the second raise adds 1, making 3.
TEST(GameEventTest, ADoubleSubscriptionIsCalledTwiceUntilOneIsDropped) {
    GameEvent<> channel;
    int calls = 0;
    auto handler = [&calls] { ++calls; };
    engine::Subscription first = channel.Event.Subscribe(handler);
    engine::Subscription second = channel.Event.Subscribe(handler);
    channel.Raise();
    EXPECT_EQ(calls, 2);
    first.Reset();
    channel.Raise();
    EXPECT_EQ(calls, 3);
}

TEST(GameEventTest, TypedAndParameterlessListsAreRaisedApart) {
    GameEventInt channel;
    channel.testValue = 7;
    std::vector<int> typed;
    int plain = 0;
    auto a = channel.Event.Subscribe([&typed](int v) { typed.push_back(v); });
    // The base has to be named, because the typed channel's own Event hides the parameterless one.
    auto b = channel.GameEvent<>::Event.Subscribe([&plain] { ++plain; });

    channel.TestRaise();
    EXPECT_EQ(typed, std::vector<int>{7});
    EXPECT_EQ(plain, 0);

    channel.Raise();
    EXPECT_EQ(typed, std::vector<int>{7});
    EXPECT_EQ(plain, 1);

    // The typed handler outlives the Clear, so the 3 still arrives after the 7.
    channel.Clear();  // only the parameterless list
    channel.Raise();
    channel.Raise(3);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(typed, (std::vector<int>{7, 3}));
}

TEST(GameEventTest, TwoAndThreeValueChannelsPassTestValuesInOrder) {
    GameEvent<int, float, bool> channel;
    channel.testValue1 = 4;
    channel.testValue2 = 0.5f;
    channel.testValue3 = true;
    int seen = 0;
    auto s = channel.Event.Subscribe([&seen](int a, float b, bool c) {
        EXPECT_EQ(a, 4);
        EXPECT_EQ(b, 0.5f);
        EXPECT_TRUE(c);
        ++seen;
    });
    channel.TestRaise();
    EXPECT_EQ(seen, 1);
}

TEST(GameEventTest, ChannelsAreContentTypesWithAuthoredTestValues) {
    KorvaKit::RegisterFrameworkTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find("GameEventInt");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(engine::TypeRegistry::Global().Find("GameEvent"), nullptr);
    std::unique_ptr<engine::Object> asset = type->Create();
    engine::LoadContext ctx("assets/OnScore.json", nullptr);
    // ReadFields takes an untyped address. Casting to void* yields the start of the complete
    // object, whatever its bases, where the Object pointer might point elsewhere.
    type->ReadFields(dynamic_cast<void*>(asset.get()), engine::Json{{"testValue", 12}}, ctx);
    auto* channel = dynamic_cast<GameEventInt*>(asset.get());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->testValue, 12);
    // The game object channel offers no test value to content.
    EXPECT_EQ(engine::TypeRegistry::Global().Find("GameEventGameObject")->FindField("testValue"), nullptr);
}

}  // namespace
