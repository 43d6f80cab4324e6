/*
 * Gives each common value type its own concrete channel class; subscribing, raising and test
 * raising all run in the GameEvent<T> base.
 */
#pragma once
// The ready-made typed channels for the common value types.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/GameEvent.h"

namespace KorvaKit::Events {

class GameEventBool : public GameEvent<bool> {
    DORVANE_OBJECT(GameEventBool, GameEvent<bool>)
};
class GameEventFloat : public GameEvent<float> {
    DORVANE_OBJECT(GameEventFloat, GameEvent<float>)
};
class GameEventInt : public GameEvent<int> {
    DORVANE_OBJECT(GameEventInt, GameEvent<int>)
};
// For this pointer type, as for the Transform one below, testValue is not reflected, so TestRaise
// passes null unless code has set the field.
class GameEventGameObject : public GameEvent<engine::SceneObject*> {
    DORVANE_OBJECT(GameEventGameObject, GameEvent<engine::SceneObject*>)
};
class GameEventTransform : public GameEvent<engine::Transform*> {
    DORVANE_OBJECT(GameEventTransform, GameEvent<engine::Transform*>)
};
class GameEventVector2 : public GameEvent<engine::Vec2> {
    DORVANE_OBJECT(GameEventVector2, GameEvent<engine::Vec2>)
};
class GameEventVector3 : public GameEvent<engine::Vec3> {
    DORVANE_OBJECT(GameEventVector3, GameEvent<engine::Vec3>)
};

}  // namespace KorvaKit::Events
