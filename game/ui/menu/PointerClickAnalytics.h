#pragma once
// Reports a tap on a fixed menu button (shop buttons and tabs, upgrade buttons, the scope toggle).
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/services/AnalyticsController.h"

namespace Dorvane {

class PointerClickAnalytics : public engine::Component, public engine::IPointerClickHandler {
    DORVANE_OBJECT(PointerClickAnalytics, engine::Component)

public:
    Analytics::AnalyticsController::TrackedButtons m_Button = Analytics::AnalyticsController::TrackedButtons::RifleShopButton;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<PointerClickAnalytics>& t);
};

}  // namespace Dorvane
