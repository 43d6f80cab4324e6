/*
 * Collects motions through Subscribe and, in LateUpdate, sums their weighted output into one
 * position and one rotation before touching the holder, so the transform is written once however
 * many motions there are.
 */
#include "game/player/kit/MotionApplier.h"

#include "engine/core/Transform.h"
#include "game/player/kit/Motion.h"

namespace Tessaly::Brackwell {

void MotionApplier::Reflect(engine::TypeBuilder<MotionApplier>& t) { t.Field("applyMode", &MotionApplier::applyMode); }

MotionApplier::MotionApplier() = default;
MotionApplier::~MotionApplier() = default;

void MotionApplier::Subscribe(Motion* motion) { motions.emplace_back(motion); }

void MotionApplier::LateUpdate() {
    engine::Vec3 location{0.0f}, rotation{0.0f};
    for (const engine::Ref<Motion>& ref : motions) {
        Motion* motion = ref.Get();
        // A subscribed motion that no longer exists leaves an empty reference, which is skipped.
        if (!motion) continue;
        // Tick comes first because it sets the targets that the getters step towards.
        motion->Tick();
        location += motion->GetLocation() * motion->alpha;
        rotation += motion->GetEulerAngles() * motion->alpha;
    }
    engine::Transform& holder = thisTransform ? *thisTransform : GetTransform();
    switch (applyMode) {
        case ApplyMode::Override:
            holder.SetLocalPosition(location);
            holder.SetLocalEulerAngles(rotation);
            break;
        // Adds to whatever pose the holder has now, so something else must reset it each frame: a
        // steady 0.1 would otherwise move it 0.1 further every time.
        case ApplyMode::Add:
            holder.SetLocalPosition(holder.LocalPosition() + location);
            holder.SetLocalEulerAngles(holder.LocalEulerAngles() + rotation);
            break;
    }
}

}  // namespace Tessaly::Brackwell
