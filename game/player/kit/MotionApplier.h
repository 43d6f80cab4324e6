#pragma once
// On the camera holder and on the weapon holder: late in every frame, ticks its motions and writes the
// sum of their spring values (each times its alpha) to the holder's local position and Euler angles,
// replacing them (Override) or on top of them (Add).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

#include <vector>

namespace Tessaly::Brackwell {

class Motion;

enum class ApplyMode { Override = 0, Add = 1 };

class MotionApplier final : public engine::Component {
    DORVANE_OBJECT(MotionApplier, engine::Component)

public:
    ApplyMode applyMode = ApplyMode::Override;

    MotionApplier();
    ~MotionApplier() override;
    static void Reflect(engine::TypeBuilder<MotionApplier>& t);

    void Awake() override { thisTransform = &GetTransform(); }
    void LateUpdate() override;

    // Appends (a motion subscribes once, at its creation).
    void Subscribe(Motion* motion);
    std::size_t MotionCount() const { return motions.size(); }

private:
    std::vector<engine::Ref<Motion>> motions;
    engine::Transform* thisTransform = nullptr;
};

}  // namespace Tessaly::Brackwell
