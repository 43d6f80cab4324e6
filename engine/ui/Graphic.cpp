/*
 * Picks the material a graphic draws with and tells the UISystem when enabling, disabling or a
 * maskable switch changes what is drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("m_Color", &Graphic::m_Color);
    t.Field("m_RaycastTarget", &Graphic::m_RaycastTarget);
    t.Field("m_Maskable", &Graphic::m_Maskable);
    t.Field("m_Material", &Graphic::m_Material);
}

// A set override wins over the named material, and nullptr leaves the renderer to its default.
Material* Graphic::GetMaterial() const {
    if (m_materialOverride) return m_materialOverride.get();
    if (m_Material.empty()) return nullptr;
    // The shared material is cached and fetched again once its name differs from m_Material, so a
    // changed id takes effect on the next call.
    if (!m_sharedMaterial || m_sharedMaterial->Name() != m_Material) m_sharedMaterial = MaterialLibrary::Get(m_Material);
    return m_sharedMaterial.get();
}

void Graphic::SetMaskable(bool on) {
    if (on == m_Maskable) return;
    m_Maskable = on;
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

void Graphic::OnEnable() {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}
void Graphic::OnDisable() {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(true); }

}  // namespace engine
