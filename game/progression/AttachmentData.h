#pragma once
// One weapon attachment (scope, muzzle, laser, grip or skin). Saved attachment lists name it by its asset
// name, so renaming an attachment's file drops its saved flags.
#include "engine/assets/DataAsset.h"
#include "game/progression/WeaponTypes.h"

#include <cstdint>
#include <string>

namespace Dorvane::Data {

class AttachmentData : public engine::DataAsset {
    DORVANE_OBJECT(AttachmentData, engine::DataAsset)

public:
    std::string Icon;
    // A second image; validation copies Icon into it while it is empty.
    std::string m_WeaponSprite;
    AttachmentType Type = AttachmentType::Scope;
    // Bonuses added to the weapon's tier stats while the attachment is equipped.
    std::int32_t Damage = 0;
    std::int32_t RoundsPerMinute = 0;
    std::int32_t TotalAmmunition = 0;
    std::int32_t Accuracy = 0;

    void OnValidate() {
        if (m_WeaponSprite.empty()) m_WeaponSprite = Icon;
    }

    static void Reflect(engine::TypeBuilder<AttachmentData>& t) {
        t.Field("Icon", &AttachmentData::Icon)
            .Field("m_WeaponSprite", &AttachmentData::m_WeaponSprite)
            .Field("Type", &AttachmentData::Type)
            .Field("Damage", &AttachmentData::Damage)
            .Field("RoundsPerMinute", &AttachmentData::RoundsPerMinute)
            .Field("TotalAmmunition", &AttachmentData::TotalAmmunition)
            .Field("Accuracy", &AttachmentData::Accuracy);
    }
};

// A weapon skin: an attachment of type Skin with its texture.
class AttachmentSkinData : public AttachmentData {
    DORVANE_OBJECT(AttachmentSkinData, AttachmentData)

public:
    std::string SkinTexture;
    float SkinOverlay = 0.0f;

    static void Reflect(engine::TypeBuilder<AttachmentSkinData>& t) {
        t.Field("SkinTexture", &AttachmentSkinData::SkinTexture).Field("SkinOverlay", &AttachmentSkinData::SkinOverlay);
    }
};

}  // namespace Dorvane::Data
