#pragma once
// A scope part: aiming offsets, field-of-view, spread and sensitivity factors, and the lens that shows
// its authored look only while aiming.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "game/player/kit/AttachmentBehaviours.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace Tessaly::Brackwell {

class Scope final : public ScopeBehaviour {
    DORVANE_OBJECT(Scope, ScopeBehaviour)

public:
    float m_MultiplierMouseSensitivity = 0.8f;
    float m_MultiplierSpread = 0.1f;
    std::string m_Sprite;
    float m_SwayMultiplier = 1.0f;
    engine::Vec3 m_OffsetAimingLocation{0.0f};
    engine::Vec3 m_OffsetAimingRotation{0.0f};
    float m_FieldOfViewMultiplierAim = 0.9f;
    float m_FieldOfViewMultiplierAimWeapon = 0.7f;
    // The lens slot among the lens renderer's materials; the lens renderer carries one material, slot 0.
    int m_MaterialIndex = 0;
    // The lens's look while not aiming.
    engine::Color m_MaterialHidden{0.05f, 0.05f, 0.08f, 1.0f};

    static void Reflect(engine::TypeBuilder<Scope>& t);

    float GetMultiplierMouseSensitivity() const override { return m_MultiplierMouseSensitivity; }
    float GetMultiplierSpread() const override { return m_MultiplierSpread; }
    engine::Vec3 GetOffsetAimingLocation() const override { return m_OffsetAimingLocation; }
    engine::Vec3 GetOffsetAimingRotation() const override { return m_OffsetAimingRotation; }
    float GetFieldOfViewMultiplierAim() const override { return m_FieldOfViewMultiplierAim; }
    float GetFieldOfViewMultiplierAimWeapon() const override { return m_FieldOfViewMultiplierAimWeapon; }
    const std::string& GetSprite() const override { return m_Sprite; }
    float GetSwayMultiplier() const override { return m_SwayMultiplier; }
    // The scope camera's field of view, 0 without one.
    float GetWeaponScopeFOV() const override;
    void OnAim() override;
    void OnAimStop() override;

    engine::MeshRenderer* LensRenderer() const { return meshRenderer.Get(); }

    void Awake() override;
    void Start() override;

private:
    bool LensSlotValid() const;

    engine::Ref<engine::Camera> scopeCamera;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Color materialDefault{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Tessaly::Brackwell
