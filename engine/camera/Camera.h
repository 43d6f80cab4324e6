#pragma once
// Camera: a view into the world, at state level (the render module draws through it). The camera looks
// along its object's forward (+z) with +y up. Viewport points are (x, y) in 0..1 from the bottom left of
// the camera's rectangle and z the depth in world units along the forward; screen points are pixels.
// The aspect ratio follows the screen (CameraSystem::SetScreenSize), or the target texture the camera
// draws into, unless SetAspect overrides it.
//
// The main camera is the first enabled camera on an active object tagged "MainCamera". A base camera
// keeps a stack of overlay cameras drawn over it, in order.
#include "engine/assets/RenderTexture.h"
#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

enum class CameraRenderType { Base, Overlay };

class Camera : public Component {
    DORVANE_OBJECT(Camera, Component)

public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float m_FieldOfView = 60.0f;  // vertical, degrees
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;  // half the view's height in world units
    float m_Depth = 0.0f;             // draw order among base cameras, lowest first
    std::uint32_t m_CullingMask = 0xFFFFFFFFu;
    // Draws into this texture instead of the screen (its size then sets the aspect); empty: the screen.
    Ref<RenderTexture> m_TargetTexture;
    CameraRenderType m_RenderType = CameraRenderType::Base;
    Vec4 m_ViewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen

    static void Reflect(TypeBuilder<Camera>& t);

    // ---- lens ----
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return m_NearClipPlane; }
    float FarClipPlane() const { return m_FarClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float Aspect() const;
    void SetAspect(float aspect) { m_aspectOverride = aspect; }
    void ResetAspect() { m_aspectOverride.reset(); }
    RenderTexture* TargetTexture() const { return m_TargetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { m_TargetTexture.Reset(texture); }
    // The camera's rectangle in pixels (of its target texture when it has one).
    float PixelWidth() const;
    float PixelHeight() const;

    // ---- matrices for the renderer (OpenGL conventions: view looks down -z, clip z in -1..1) ----
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // ---- conversions ----
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    // From the near plane through the point; direction normalised.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

    // ---- overlay stack ----
    void AddOverlay(Camera& overlay);
    bool RemoveOverlay(Camera& overlay);
    void ClearStack() { m_stack.clear(); }
    void CopyStackFrom(const Camera& other);
    std::vector<Camera*> Stack() const;

    // ---- the main camera ----
    static Camera* Main();
    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 ToCameraSpace(const Vec3& world) const;
    // The target texture's size in pixels, else the screen's.
    Vec2 TargetSize() const;

    std::optional<float> m_aspectOverride;
    std::vector<Ref<Camera>> m_stack;
};

}  // namespace engine
