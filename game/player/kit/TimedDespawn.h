#pragma once
// Removes its object a while after it starts (shot flashes, spent effects).
#include "engine/core/Component.h"

namespace Tessaly::Brackwell {

class TimedDespawn final : public engine::Component {
    DORVANE_OBJECT(TimedDespawn, engine::Component)

public:
    float m_Seconds = 1.0f;

    static void Reflect(engine::TypeBuilder<TimedDespawn>& t) { t.Field("m_Seconds", &TimedDespawn::m_Seconds); }

    void Start() override;
};

}  // namespace Tessaly::Brackwell
