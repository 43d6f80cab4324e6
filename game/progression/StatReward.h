#pragma once
// One tier reward of a weapon: the attachment granted when the tier is reached.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/AttachmentData.h"

#include <cstdint>
#include <vector>

namespace Dorvane::Data {

class WeaponData;

struct StatReward {
    std::int32_t m_UnlockAtTier = 1;
    engine::Ref<AttachmentData> m_AttachmentData;
    // The owning weapon; the weapon fills it when it is loaded.
    engine::Ref<WeaponData> m_WeaponData;

    // The highest tier a reward may name: the owner's tier count − 1 (0 without an owner).
    int MaxNoOfStats() const;
    // The owner's accepted attachments in list order, reloaded from the saved lists first; empty
    // without an owner.
    std::vector<AttachmentData*> AttachmentsData() const;

    static void Reflect(engine::TypeBuilder<StatReward>& t);
};

}  // namespace Dorvane::Data
