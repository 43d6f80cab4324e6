/*
 * Maps points between world, viewport and screen space, builds the view and projection matrices,
 * and keeps the overlay stack. World points pass through camera space to viewport fractions and
 * then to pixels, with depth carried along unchanged in z; the reverse path undoes each step. Both
 * directions use the same aspect and target size, taken from the target texture, else the camera
 * system's screen, else a default size. Enabling and disabling a camera registers and unregisters
 * it with the camera system, which then also picks the main camera.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDefaultScreenWidth = 1920.0f;
constexpr float kDefaultScreenHeight = 1080.0f;

Vec2 ScreenSizeOf(const Component& c) {
    if (auto* system = c.GetWorld().GetSystem<CameraSystem>()) return system->ScreenSize();
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

// Keeps a division by a depth of zero finite, on the side the point lies.
float SafeDepth(float z) {
    if (std::fabs(z) >= 1e-6f) return z;
    return z < 0.0f ? -1e-6f : 1e-6f;
}
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
        .Field("m_Orthographic", &Camera::m_Orthographic)
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_Depth", &Camera::m_Depth)
        .Field("m_CullingMask", &Camera::m_CullingMask)
        .Field("m_TargetTexture", &Camera::m_TargetTexture)
        .Field("m_RenderType", &Camera::m_RenderType)
        .Field("m_ViewportRect", &Camera::m_ViewportRect);
}

void Camera::SetFieldOfView(float degrees) {
    // Stays above 0 and below 180 degrees, where the half-angle tangent would be zero or blow up;
    // NaN and infinity leave the old value.
    if (std::isfinite(degrees)) m_FieldOfView = std::clamp(degrees, 1e-3f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Written as negated comparisons so that NaN is refused too; a bad pair changes neither plane.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane)) return;
    m_NearClipPlane = nearPlane;
    m_FarClipPlane = farPlane;
}

Vec2 Camera::TargetSize() const {
    if (const RenderTexture* texture = m_TargetTexture.Get())
        return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return ScreenSizeOf(*this);
}

float Camera::PixelWidth() const { return TargetSize().x * m_ViewportRect.z; }
float Camera::PixelHeight() const { return TargetSize().y * m_ViewportRect.w; }

// A positive override wins. Otherwise the camera's own rectangle counts, not the whole screen: the
// left half of 1920x1080 gives 960/1080, about 0.89. A rectangle without height gives 1, avoiding
// a division by zero.
float Camera::Aspect() const {
    if (m_aspectOverride && *m_aspectOverride > 0.0f) return *m_aspectOverride;
    float h = PixelHeight();
    return h > 0.0f ? PixelWidth() / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation alone, so the object's scale does not distort the view.
    Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our forward is +z; OpenGL's camera looks down -z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (m_Orthographic) {
        const float h = m_OrthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, m_NearClipPlane, m_FarClipPlane);
    }
    return glm::perspective(m_FieldOfView * math::kDeg2Rad, aspect, m_NearClipPlane, m_FarClipPlane);
}

Vec3 Camera::ToCameraSpace(const Vec3& world) const {
    const Transform& t = GetTransform();
    return glm::inverse(t.Rotation()) * (world - t.Position());
}

// Divides by half the view's extent at the point's depth, then shifts the centre to 0.5. In
// orthographic mode with size 5, a point 2.5 above the axis lands at y = 0.75. In perspective a
// point behind the camera comes out mirrored with a negative z, so callers must check z before
// using x and y.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 c = ToCameraSpace(world);
    const float aspect = Aspect();
    if (m_Orthographic)
        return {0.5f + 0.5f * c.x / (m_OrthographicSize * aspect), 0.5f + 0.5f * c.y / m_OrthographicSize, c.z};
    const float tanHalf = std::tan(m_FieldOfView * 0.5f * math::kDeg2Rad);
    const float z = SafeDepth(c.z);
    // Returns the true depth, not the guarded one used as divisor.
    return {0.5f + 0.5f * c.x / (z * tanHalf * aspect), 0.5f + 0.5f * c.y / (z * tanHalf), c.z};
}

// Inverse of WorldToViewportPoint, with v.z as the depth along the forward. In perspective a depth
// of 0 collapses every x and y onto the camera's position, so callers need to supply a real depth.
Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const float aspect = Aspect();
    Vec3 c;
    if (m_Orthographic) {
        c = {(v.x - 0.5f) * 2.0f * m_OrthographicSize * aspect, (v.y - 0.5f) * 2.0f * m_OrthographicSize, v.z};
    } else {
        const float tanHalf = std::tan(m_FieldOfView * 0.5f * math::kDeg2Rad);
        c = {(v.x - 0.5f) * 2.0f * v.z * tanHalf * aspect, (v.y - 0.5f) * 2.0f * v.z * tanHalf, v.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * c;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const Vec2 screen = TargetSize();
    // With a rectangle starting at x 0.5 and 0.5 wide on a 1920 pixel screen, viewport x 0.5
    // becomes (0.5 + 0.25) * 1920 = 1440.
    return {(m_ViewportRect.x + v.x * m_ViewportRect.z) * screen.x, (m_ViewportRect.y + v.y * m_ViewportRect.w) * screen.y, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Vec2 screen = TargetSize();
    const float w = m_ViewportRect.z * screen.x;
    const float h = m_ViewportRect.w * screen.y;
    // A rectangle without width or height maps to 0 on that axis instead of dividing by zero.
    return {w > 0.0f ? (s.x - m_ViewportRect.x * screen.x) / w : 0.0f, h > 0.0f ? (s.y - m_ViewportRect.y * screen.y) / h : 0.0f,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    Ray ray;
    // Starting on the near plane also gives perspective rays their direction: from the camera's
    // position through this point. Orthographic rays all run parallel to the forward.
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, m_NearClipPlane});
    if (m_Orthographic) {
        ray.direction = GetTransform().Forward();
    } else {
        ray.direction = math::Normalize(ray.origin - GetTransform().Position());
        // Normalize returns zero when the near plane is almost at the camera, so the forward
        // stands in.
        if (glm::length(ray.direction) < math::kEpsilon) ray.direction = GetTransform().Forward();
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// ---- stack ----

void Camera::AddOverlay(Camera& overlay) {
    if (&overlay == this) return;
    // Adding an overlay twice keeps its first place in the draw order.
    for (const auto& ref : m_stack)
        if (ref.Get() == &overlay) return;
    m_stack.emplace_back(&overlay);
}

bool Camera::RemoveOverlay(Camera& overlay) {
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [&overlay](const Ref<Camera>& r) { return r.Get() == &overlay; });
    if (it == m_stack.end()) return false;
    m_stack.erase(it);
    return true;
}

void Camera::CopyStackFrom(const Camera& other) {
    m_stack.clear();
    for (Camera* c : other.Stack())
        if (c != this) m_stack.emplace_back(c);
}

std::vector<Camera*> Camera::Stack() const {
    std::vector<Camera*> out;
    for (const auto& ref : m_stack)
        if (Camera* c = ref.Get()) out.push_back(c);
    return out;
}

// ---- main camera ----

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(World& world) {
    // When a camera system exists its answer is final, even if null; the tag search below serves
    // worlds without one.
    if (auto* system = world.GetSystem<CameraSystem>()) return system->MainCamera();
    for (SceneObject* o : world.FindAllWithTag(kMainCameraTag)) {
        if (!o->ActiveInHierarchy()) continue;
        for (Camera* c : o->GetComponents<Camera>())
            if (c->Enabled()) return c;
    }
    return nullptr;
}

void Camera::OnEnable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Register(*this);
}

void Camera::OnDisable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
