#pragma once
// One attachment a weapon accepts: the authored initial flags and the flags restored from the weapon's
// saved attachment lists.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/AttachmentData.h"

namespace Dorvane::Data {

struct AttachmentCompatibility {
    engine::Ref<Dorvane::Data::AttachmentData> AttachmentData;
    bool InitiallyUnlocked = false;
    bool InitiallyEquipped = false;

    // Run-time copies of the saved lists (never read from content).
    bool Unlocked = false;
    bool Equipped = false;
    bool IsNew = false;

    // True when this entry is for exactly that attachment asset.
    bool Carries(const Dorvane::Data::AttachmentData* attachment) const {
        return attachment != nullptr && AttachmentData.Get() == attachment;
    }

    static void Reflect(engine::TypeBuilder<AttachmentCompatibility>& t) {
        t.Field("AttachmentData", &AttachmentCompatibility::AttachmentData)
            .Field("InitiallyUnlocked", &AttachmentCompatibility::InitiallyUnlocked)
            .Field("InitiallyEquipped", &AttachmentCompatibility::InitiallyEquipped);
    }
};

}  // namespace Dorvane::Data
