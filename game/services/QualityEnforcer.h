#pragma once
// Switches shadows off on weak phones at start-up; the debug options reuse the switch. Turning shadows back
// on gives each light the mode it was authored with (not hard shadows for all).
#include "engine/core/Component.h"

namespace Dorvane::Utilities {

class QualityEnforcer : public engine::Component {
    DORVANE_OBJECT(QualityEnforcer, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<QualityEnforcer>&) {}

    static void HideShadow(bool value);
    static bool IsLowQualityAndroidDevice();
    static bool IsVeryLowQualityAndroidDevice();
    static void SetupLowQuality(bool value) { HideShadow(value); }

    void Awake() override;
};

}  // namespace Dorvane::Utilities
