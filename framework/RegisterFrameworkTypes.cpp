/*
 * Makes the framework's types known to the engine's registry in one call: embedded records, enums,
 * components, game events and, last, the interface types through their own function. TypeOf is
 * called here for its effect and the result is dropped.
 */
#include "framework/RegisterFrameworkTypes.h"

#include "framework/AnimatorExtensions.h"
#include "framework/BillboardFacing.h"
#include "framework/CollectionTimer.h"
#include "framework/CollisionEventLauncher.h"
#include "framework/GameEvents.h"
#include "framework/HelperPose.h"
#include "framework/RandomPoints.h"
#include "framework/RaycastPaddingHelper.h"
#include "framework/RegisterFrameworkUiTypes.h"
#include "framework/SceneLoader.h"
#include "framework/SwipeEventListeners.h"
#include "framework/TapEventListeners.h"
#include "framework/Timer.h"
#include "framework/TriggerEventLauncher.h"

namespace KorvaKit {

void RegisterFrameworkTypes() {
    using namespace KorvaKit::Events;
    using namespace KorvaKit::Utilities;

    // records embedded in content
    engine::TypeOf<Timer>();
    engine::TypeOf<CollectionTimer>();
    engine::TypeOf<Helper::TransformOffset>();
    engine::TypeOf<KorvaKit::SceneSerialization::SerializedSceneAsset>();

    // enums
    engine::RegisterEnum<AnimatorParamType>({{"Int", 0}, {"Float", 1}, {"Bool", 2}, {"Trigger", 3}});
    // Names and numbers are written out by hand, so a change to the enum has to be repeated here.
    engine::RegisterEnum<SwipeEventListeners::Direction>({{"None", 0}, {"Up", 1}, {"Right", 2}, {"Down", 3}, {"Left", 4}});
    // The numbers equal the enum's own values, which RandomPoints uses directly as the sign of x,
    // so Negative has to stay -1.
    engine::RegisterEnum<RandomPoints::DirectionOverride>({{"Negative", -1}, {"None", 0}, {"Positive", 1}});

    // components
    engine::TypeOf<BillboardFacing>();
    engine::TypeOf<TriggerEventLauncher>();
    engine::TypeOf<CollisionEventLauncher>();
    engine::TypeOf<SwipeEventListeners>();
    engine::TypeOf<TapEventListeners>();
    // Has no fields, yet is listed like the other components because interface templates may carry
    // it.
    engine::TypeOf<RaycastPaddingHelper>();
    engine::TypeOf<KorvaKit::SceneLoading::SceneLoader>();

    // data assets
    engine::TypeOf<GameEvent<>>();
    // GameEvent is a template, and the line above names only its form without arguments, so the
    // other events are listed one by one. A new kind of event needs its own line.
    engine::TypeOf<GameEventBool>();
    engine::TypeOf<GameEventFloat>();
    engine::TypeOf<GameEventInt>();
    engine::TypeOf<GameEventGameObject>();
    engine::TypeOf<GameEventTransform>();
    engine::TypeOf<GameEventVector2>();
    engine::TypeOf<GameEventVector3>();

    RegisterFrameworkUiTypes();
}

}  // namespace KorvaKit
