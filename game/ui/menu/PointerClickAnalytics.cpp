/*
 * Sends a pointer click to the analytics controller as the button chosen in m_Button, and drops it
 * while there is no controller.
 */
#include "game/ui/menu/PointerClickAnalytics.h"

namespace Dorvane {

void PointerClickAnalytics::Reflect(engine::TypeBuilder<PointerClickAnalytics>& t) { t.Field("m_Button", &PointerClickAnalytics::m_Button); }

void PointerClickAnalytics::OnPointerClick(engine::PointerEventData&) {
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackButtonClick(m_Button);
}

}  // namespace Dorvane
