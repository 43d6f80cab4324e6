#pragma once
// Picks the visible part of each kind from the weapon's equipped attachment list:
//   scope  the part of the listed scope, else the default scope (shown only with m_ScopeDefaultShow);
//   muzzle the part of the listed muzzle, else the first muzzle;
//   grip, laser  the part of the listed one, else none shown;
//   skin   the listed skin re-textures the body renderers' listed material slots; with no skin listed the
//          body goes back to its own look, so a skin tried on and not equipped does not stay.
// The magazine is chosen once, at creation (at random among several unless told otherwise).
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/player/kit/RendererReference.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Tessaly::Brackwell {

class Magazine;
class WeaponSkinPalette;

class WeaponAttachmentManager final : public WeaponAttachmentManagerBehaviour {
    DORVANE_OBJECT(WeaponAttachmentManager, WeaponAttachmentManagerBehaviour)

public:
    // What one material slot of a body renderer carries after the skin rule.
    struct SkinSlot {
        std::string skinMap;
        float skinOverlay = 0.0f;
    };

    bool m_ScopeDefaultShow = true;
    engine::Ref<ScopeBehaviour> m_ScopeDefaultBehaviour;
    std::vector<engine::Ref<ScopeBehaviour>> m_ScopeArray;
    std::vector<engine::Ref<MuzzleBehaviour>> m_MuzzleArray;
    std::vector<engine::Ref<LaserBehaviour>> m_LaserArray;
    std::vector<engine::Ref<GripBehaviour>> m_GripArray;
    std::vector<RendererReference> m_GunRenderers;
    int m_MagazineIndex = 0;
    bool m_MagazineIndexRandom = true;
    std::vector<engine::Ref<Magazine>> m_MagazineArray;
    engine::Ref<WeaponSkinPalette> m_SkinPalette;

    static void Reflect(engine::TypeBuilder<WeaponAttachmentManager>& t);

    ScopeBehaviour* GetEquippedScope() const override { return scopeBehaviour.Get(); }
    ScopeBehaviour* GetEquippedScopeDefault() const override { return m_ScopeDefaultBehaviour.Get(); }
    MagazineBehaviour* GetEquippedMagazine() const override;
    MuzzleBehaviour* GetEquippedMuzzle() const override { return muzzleBehaviour.Get(); }
    LaserBehaviour* GetEquippedLaser() const override { return laserBehaviour.Get(); }
    GripBehaviour* GetEquippedGrip() const override { return gripBehaviour.Get(); }
    bool IsCurrentScopeDefault() const { return scopeBehaviour && scopeBehaviour == m_ScopeDefaultBehaviour; }

    void SetAttachments(const std::vector<Dorvane::Data::AttachmentData*>& attachments) override;

    // The skin a body renderer's slot carries, none when unskinned.
    std::optional<SkinSlot> GetSkinSlot(const engine::MeshRenderer* renderer, int materialIndex) const;

    // Authoring: fills the part arrays from the children, inactive ones included.
    void GetAll();

    void Awake() override;

private:
    void ApplyScope(const std::vector<Dorvane::Data::AttachmentData*>& attachments);
    void ApplyMuzzle(const std::vector<Dorvane::Data::AttachmentData*>& attachments);
    void ApplyGrip(const std::vector<Dorvane::Data::AttachmentData*>& attachments);
    void ApplyLaser(const std::vector<Dorvane::Data::AttachmentData*>& attachments);
    void ApplySkin(const std::vector<Dorvane::Data::AttachmentData*>& attachments);
    void ClearSkin();

    engine::Ref<ScopeBehaviour> scopeBehaviour;
    engine::Ref<MuzzleBehaviour> muzzleBehaviour;
    engine::Ref<LaserBehaviour> laserBehaviour;
    engine::Ref<GripBehaviour> gripBehaviour;
    engine::Ref<Magazine> magazineBehaviour;
    std::map<std::pair<const engine::MeshRenderer*, int>, SkinSlot> skinSlots;
};

}  // namespace Tessaly::Brackwell
