/*
 * Switches the lens colour between its authored look and a hidden one as aiming starts and stops.
 * Awake finds the lens renderer, Start hides the lens and looks up the scope camera, and OnAim and
 * OnAimStop swap the colour. Without a valid lens slot the colour changes are skipped.
 */
#include "game/player/kit/Scope.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace Tessaly::Brackwell {

void Scope::Reflect(engine::TypeBuilder<Scope>& t) {
    t.Field("m_MultiplierMouseSensitivity", &Scope::m_MultiplierMouseSensitivity)
        .Field("m_MultiplierSpread", &Scope::m_MultiplierSpread)
        .Field("m_Sprite", &Scope::m_Sprite)
        .Field("m_SwayMultiplier", &Scope::m_SwayMultiplier)
        .Field("m_OffsetAimingLocation", &Scope::m_OffsetAimingLocation)
        .Field("m_OffsetAimingRotation", &Scope::m_OffsetAimingRotation)
        .Field("m_FieldOfViewMultiplierAim", &Scope::m_FieldOfViewMultiplierAim)
        .Field("m_FieldOfViewMultiplierAimWeapon", &Scope::m_FieldOfViewMultiplierAimWeapon)
        .Field("m_MaterialIndex", &Scope::m_MaterialIndex)
        .Field("m_MaterialHidden", &Scope::m_MaterialHidden);
}

void Scope::Awake() {
    meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    // Has to be saved before Start calls OnAimStop, or the hidden colour would be taken for the
    // authored one.
    if (LensSlotValid()) materialDefault = meshRenderer->GetColor();
}

void Scope::Start() {
    OnAimStop();
    scopeCamera = GetComponentInChildren<engine::Camera>(true);
}

// SetColor is called without a slot, so an index other than 0 leaves the lens colour alone.
bool Scope::LensSlotValid() const { return meshRenderer && m_MaterialIndex == 0; }

float Scope::GetWeaponScopeFOV() const { return scopeCamera ? scopeCamera->m_FieldOfView : 0.0f; }

void Scope::OnAim() {
    if (LensSlotValid()) meshRenderer->SetColor(materialDefault);
}

void Scope::OnAimStop() {
    if (LensSlotValid()) meshRenderer->SetColor(m_MaterialHidden);
}

}  // namespace Tessaly::Brackwell
