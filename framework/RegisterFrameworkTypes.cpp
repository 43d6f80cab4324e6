#include "framework/RegisterFrameworkTypes.h"

#include "framework/GameEvents.h"
#include "framework/Timer.h"

namespace KorvaKit {

void RegisterFrameworkTypes() {
    using namespace KorvaKit::Events;
    engine::TypeOf<KorvaKit::Utilities::Timer>();

    engine::TypeOf<GameEvent<>>();
    engine::TypeOf<GameEventBool>();
    engine::TypeOf<GameEventFloat>();
    engine::TypeOf<GameEventInt>();
    engine::TypeOf<GameEventGameObject>();
    engine::TypeOf<GameEventTransform>();
    engine::TypeOf<GameEventVector2>();
    engine::TypeOf<GameEventVector3>();
}

}  // namespace KorvaKit
