#pragma once
// Graphic: the base of every visible UI element (images, texts). It has a colour, may take pointer
// hits (raycast target), may be clipped by masks above it, and draws with a material: a runtime one set
// with SetMaterial, else the shared material the content names, else the renderer's default.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <string>

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
    DORVANE_OBJECT(Graphic, Component)

public:
    static void Reflect(TypeBuilder<Graphic>& t);

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    // A run-time multiplier on the colour (state transitions tint with it, leaving the authored colour
    // alone); the renderer draws colour × tint.
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }
    Color DrawColor() const { return {m_Color.r * m_tint.r, m_Color.g * m_tint.g, m_Color.b * m_tint.b, m_Color.a * m_tint.a}; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    bool Maskable() const { return m_Maskable; }
    void SetMaskable(bool on);

    Material* GetMaterial() const;
    // Shared among every graphic given the same pointer (the way a copied material is handed out).
    void SetMaterial(std::shared_ptr<Material> material) { m_materialOverride = std::move(material); }
    const std::string& MaterialId() const { return m_Material; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (nullptr when the graphic is outside any canvas).
    Canvas* GetCanvas() const;
    // A point in the rect's space; graphics with holes or shapes narrow it.
    virtual bool HitTest(Vec2 localPoint, const UiRect& rect) const { return rect.Contains(localPoint); }

    // Shown or hidden: the canvas's draw list changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    bool m_Maskable = true;
    std::string m_Material;  // material id in the MaterialLibrary; empty: the default
    Color m_tint = Color::White();
    std::shared_ptr<Material> m_materialOverride;
    mutable std::shared_ptr<Material> m_sharedMaterial;
};

}  // namespace engine
