/*
 * Fills the field registry with the UI enums and component types so that content can refer to them
 * by name. The enums go in first as name and number pairs, then each type is touched once through
 * TypeOf.
 */
#include "framework/RegisterFrameworkUiTypes.h"

#include "framework/ButtonClickPop.h"
#include "framework/ButtonClickPopData.h"
#include "framework/ButtonTransitionResponse.h"
#include "framework/InternetReachabilityService.h"
#include "framework/KorvaButton.h"
#include "framework/TextFadeAndBlinkEffect.h"
#include "framework/UIPanel.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/tween/Ease.h"

#include <string>
#include <utility>
#include <vector>

namespace KorvaKit {

void RegisterFrameworkUiTypes() {
    using namespace KorvaKit::UI;

    // Easings by their content names ("OutBack"), for the pop data and the blink effect.
    std::vector<std::pair<std::string, int>> eases;
    // Both ends are included, and the cast back to Ease relies on the enum values being
    // contiguous. An ease added after InOutBounce would stay unregistered until this bound moves.
    for (int e = static_cast<int>(engine::Ease::Linear); e <= static_cast<int>(engine::Ease::InOutBounce); ++e)
        eases.emplace_back(engine::easing::Name(static_cast<engine::Ease>(e)), e);
    engine::RegisterEnum<engine::Ease>(std::move(eases));
    // The numbers are written by hand, so they must change together with the enumerators.
    engine::RegisterEnum<UIPanel::SlideDirection>({{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}});
    engine::RegisterEnum<KorvaButton::SelectionState>(
        {{"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4}});
    engine::RegisterEnum<ButtonTransitionResponse::TargetType>({{"Image", 0}, {"Text", 1}});

    // The returned type info is dropped; the calls are made for the registration they cause.
    engine::TypeOf<UIPanel>();
    engine::TypeOf<KorvaButton>();
    engine::TypeOf<ButtonTransitionResponse>();
    engine::TypeOf<ButtonClickPop>();
    engine::TypeOf<ButtonClickPopData>();
    engine::TypeOf<TextFadeAndBlinkEffect>();
    engine::TypeOf<KorvaKit::Utilities::InternetReachabilityService>();
}

}  // namespace KorvaKit
