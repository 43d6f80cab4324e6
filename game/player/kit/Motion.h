#pragma once
// One view motion: each frame Tick sets its two springs' targets from authored data; GetLocation and
// GetEulerAngles step the springs and return their values for the applier to sum.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/player/kit/MotionApplier.h"
#include "game/player/kit/MotionType.h"
#include "game/player/kit/Spring.h"

namespace Tessaly::Brackwell {

class Motion : public engine::Component {
    DORVANE_OBJECT(Motion, engine::Component)

public:
    // Weight of the motion's output.
    float alpha = 1.0f;
    // The applier it feeds; the one on the same object when not set.
    engine::Ref<MotionApplier> motionApplier;
    MotionType motionType = MotionType::Item;

    static void Reflect(engine::TypeBuilder<Motion>& t) {
        t.Field("alpha", &Motion::alpha).Field("motionApplier", &Motion::motionApplier).Field("motionType", &Motion::motionType);
    }

    void Awake() override;

    virtual void Tick() = 0;
    virtual engine::Vec3 GetLocation() = 0;
    virtual engine::Vec3 GetEulerAngles() = 0;

protected:
    // Steps a spring with settings when the data they come from exists; zero (and no step) otherwise.
    static engine::Vec3 Step(Tessaly::Spring& spring, const Tessaly::SpringSettings* settings) {
        return settings ? spring.Evaluate(*settings) : engine::Vec3(0.0f);
    }

    Tessaly::Spring locationSpring{Tessaly::SpringSettings::Default()};
    Tessaly::Spring rotationSpring{Tessaly::SpringSettings::Default()};
};

}  // namespace Tessaly::Brackwell
