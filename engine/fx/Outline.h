#pragma once
// Outline: marks its object's renderers for the outline pass (colour and width). The render module draws
// the outline of every active, enabled Outline, and the hull outlines only while the global hull switch
// is on (a debug option turns it off). The switch is static state, reset with the engine's statics.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

// Meshes drawn on this layer get the outline pass's hull in their renderer's "_OutlineColor" (while hull
// outlines are on), without an Outline component.
inline constexpr int kOutlineLayer = 20;
inline constexpr const char* kOutlineColorProperty = "_OutlineColor";
inline constexpr float kOutlineLayerWidth = 8.0f;  // pixels

enum class OutlineMode { Always, VisibleOnly, HiddenOnly };

class Outline : public Component {
    DORVANE_OBJECT(Outline, Component)

public:
    Color m_Color{1.0f, 0.8f, 0.2f, 1.0f};
    float m_Width = 2.0f;  // pixels
    OutlineMode m_Mode = OutlineMode::Always;
    // The parts behind other geometry, and the colour ("_PublicColor") of the fill drawn over the front
    // and the back parts. A fill with alpha 0 draws nothing.
    Color m_BackColor{1.0f, 0.8f, 0.2f, 1.0f};
    Color m_FrontFillColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color m_BackFillColor{1.0f, 1.0f, 1.0f, 0.0f};

    static void Reflect(TypeBuilder<Outline>& t);

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Width() const { return m_Width; }
    void SetWidth(float width) { m_Width = std::max(0.0f, width); }
    // Whether the renderer should draw this outline now.
    bool IsShown() const { return IsActiveAndEnabled() && m_Width > 0.0f && m_Color.a > 0.0f; }

    static bool HullOutlineEnabled();
    static void SetHullOutlineEnabled(bool enabled);
    // Kept in the world's FxRegistry while enabled (the renderer draws from it).
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
