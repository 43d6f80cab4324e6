#include "game/ui/RegisterUiTypes.h"

#include "game/ui/AlertWindow.h"
#include "game/ui/BlockInputUI.h"
#include "game/ui/ConfirmWindow.h"

namespace Dorvane {

void RegisterGameUiTypes() {
    engine::TypeOf<UI::AlertWindow>();
    engine::TypeOf<ConfirmWindow>();
    engine::TypeOf<BlockInputUI>();
}

}  // namespace Dorvane
