#pragma once
// Canvas: the root of a UI tree (or a nested canvas that sorts on its own). Screen-space canvases span
// the screen in pixels divided by the scale factor of a CanvasScaler on the same object; a world-space
// canvas is a rect of its own size placed by its Transform. Canvases draw and take pointers in sort
// order: overlay canvases above the others, then the higher sort order on top.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    DORVANE_OBJECT(Canvas, Component)

public:
    static void Reflect(TypeBuilder<Canvas>& t);

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode);
    bool IsScreenSpace() const { return RootCanvas().m_RenderMode != RenderMode::WorldSpace; }
    // The camera of a screen-space-camera or world-space canvas (a plain object: the camera module
    // owns what a camera is).
    SceneObject* WorldCamera() const { return m_Camera.Get(); }
    void SetWorldCamera(SceneObject* camera) { m_Camera.Reset(camera); }
    float PlaneDistance() const { return m_PlaneDistance; }
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order);
    // A nested canvas with this flag sorts by its own sort order; without it, it draws with its parent.
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool on);
    bool PixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool on) { m_PixelPerfect = on; }
    // Whether pointers hit this canvas's graphics (a HUD that only shows turns it off).
    bool ReceivesPointer() const { return m_ReceivesPointer; }
    void SetReceivesPointer(bool on);

    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    Canvas& RootCanvas();
    // The canvas whose sort order this one draws with (itself when root or overriding).
    const Canvas& SortingCanvas() const;
    // Canvas units to screen pixels (the root's CanvasScaler, 1 without one).
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawChanged() const;

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<SceneObject> m_Camera;
    float m_PlaneDistance = 100.0f;
    int m_SortOrder = 0;
    bool m_OverrideSorting = false;
    bool m_PixelPerfect = false;
    bool m_ReceivesPointer = true;
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Scales a screen-space canvas: a constant factor, or the screen against a reference resolution,
// matched to the width (0), the height (1) or a blend between them.
class CanvasScaler : public Component {
    DORVANE_OBJECT(CanvasScaler, Component)

public:
    static void Reflect(TypeBuilder<CanvasScaler>& t);

    CanvasScaleMode ScaleMode() const { return m_UiScaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    void SetScaleFactor(float f);
    void SetReferenceResolution(Vec2 r);
    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetMatchWidthOrHeight(float m);
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    float ScaleFactorFor(Vec2 screenSize) const;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasScaleMode m_UiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float m_ScaleFactor = 1.0f;
    Vec2 m_ReferenceResolution{800.0f, 600.0f};
    float m_MatchWidthOrHeight = 0.0f;
};

}  // namespace engine
