#pragma once
// A light of a weapon part (a flashlight's beam, a muzzle's flash). The renderer does not light the
// scene with it; its object's active state is what the kit switches.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Tessaly::Brackwell {

class LightSource final : public engine::Component {
    DORVANE_OBJECT(LightSource, engine::Component)

public:
    engine::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;

    static void Reflect(engine::TypeBuilder<LightSource>& t) {
        t.Field("m_Color", &LightSource::m_Color).Field("m_Intensity", &LightSource::m_Intensity).Field("m_Range", &LightSource::m_Range);
    }
};

}  // namespace Tessaly::Brackwell
