#pragma once
// Game event channels: data assets that hold a list of callbacks, so scene objects that do not know
// each other can talk through a shared asset. GameEvent<> carries no value; GameEvent<T...> carries one
// to three and keeps its own typed list beside the parameterless one it inherits. Each raise reaches
// only its own list. Test values are editor data, raised by TestRaise (the debug console's button).
#include "engine/assets/DataAsset.h"
#include "engine/events/Event.h"

#include <string>
#include <type_traits>
#include <typeinfo>

namespace KorvaKit::Events {

template <typename... T>
class GameEvent;

template <>
class GameEvent<> : public engine::DataAsset {
    DORVANE_OBJECT_NAMED(GameEvent<>, engine::DataAsset, "GameEvent")

public:
    // Subscribe with Event.Subscribe(handler); the returned token unsubscribes.
    engine::Event<GameEvent> Event;

    // Calls every parameterless subscriber in subscription order.
    void Raise() { Event.Raise(); }
    virtual void TestRaise() { Raise(); }
    // Drops the parameterless subscribers only.
    void Clear() { Event.Clear(); }
};

namespace detail {
// Pointer-typed test values (scene objects, transforms) cannot be authored in an asset.
template <typename V>
inline constexpr bool kAuthorable = !std::is_pointer_v<V>;
}  // namespace detail

template <typename T>
class GameEvent<T> : public GameEvent<> {
public:
    using ReflectBase = GameEvent<>;
    static inline const std::string kTypeName = engine::detail::DemangledName(typeid(GameEvent).name());
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<GameEvent>(); }

    engine::Event<GameEvent, T> Event;
    T testValue{};

    using GameEvent<>::Raise;
    void Raise(T value) { Event.Raise(value); }
    void TestRaise() override { Raise(testValue); }

    static void Reflect(engine::TypeBuilder<GameEvent>& t) {
        if constexpr (detail::kAuthorable<T>) t.Field("testValue", &GameEvent::testValue);
    }
};

template <typename T1, typename T2>
class GameEvent<T1, T2> : public GameEvent<> {
public:
    using ReflectBase = GameEvent<>;
    static inline const std::string kTypeName = engine::detail::DemangledName(typeid(GameEvent).name());
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<GameEvent>(); }

    engine::Event<GameEvent, T1, T2> Event;
    T1 testValue1{};
    T2 testValue2{};

    using GameEvent<>::Raise;
    void Raise(T1 value1, T2 value2) { Event.Raise(value1, value2); }
    void TestRaise() override { Raise(testValue1, testValue2); }

    static void Reflect(engine::TypeBuilder<GameEvent>& t) {
        if constexpr (detail::kAuthorable<T1>) t.Field("testValue1", &GameEvent::testValue1);
        if constexpr (detail::kAuthorable<T2>) t.Field("testValue2", &GameEvent::testValue2);
    }
};

template <typename T1, typename T2, typename T3>
class GameEvent<T1, T2, T3> : public GameEvent<> {
public:
    using ReflectBase = GameEvent<>;
    static inline const std::string kTypeName = engine::detail::DemangledName(typeid(GameEvent).name());
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<GameEvent>(); }

    engine::Event<GameEvent, T1, T2, T3> Event;
    T1 testValue1{};
    T2 testValue2{};
    T3 testValue3{};

    using GameEvent<>::Raise;
    void Raise(T1 value1, T2 value2, T3 value3) { Event.Raise(value1, value2, value3); }
    void TestRaise() override { Raise(testValue1, testValue2, testValue3); }

    static void Reflect(engine::TypeBuilder<GameEvent>& t) {
        if constexpr (detail::kAuthorable<T1>) t.Field("testValue1", &GameEvent::testValue1);
        if constexpr (detail::kAuthorable<T2>) t.Field("testValue2", &GameEvent::testValue2);
        if constexpr (detail::kAuthorable<T3>) t.Field("testValue3", &GameEvent::testValue3);
    }
};

}  // namespace KorvaKit::Events
