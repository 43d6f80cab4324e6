/*
 * Answers where a canvas sits among nested canvases and how it scales, and tells the UI system
 * what a changed setting affects. Root and sorting lookups walk up the parents on each call and
 * keep no cached result. Setters that alter geometry go through RootChanged, which invalidates
 * rects and marks layout, while those for sorting and pointer hits go through DrawChanged. Setting
 * an unchanged value does neither. The root's enabled CanvasScaler turns the screen size into the
 * scale factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("m_RenderMode", &Canvas::m_RenderMode);
    t.Field("m_Camera", &Canvas::m_Camera);
    t.Field("m_PlaneDistance", &Canvas::m_PlaneDistance);
    t.Field("m_SortOrder", &Canvas::m_SortOrder);
    t.Field("m_OverrideSorting", &Canvas::m_OverrideSorting);
    t.Field("m_PixelPerfect", &Canvas::m_PixelPerfect);
    t.Field("m_ReceivesPointer", &Canvas::m_ReceivesPointer);
}

namespace {
const Canvas* ParentCanvas(const Canvas& canvas) {
    // The search starts at the parent object, so a canvas does not find itself and the upward
    // walks come to an end.
    SceneObject* parent = canvas.GetObject().Parent();
    return parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* up = ParentCanvas(*c)) c = up;
    return *c;
}

// Shares the const walk; the cast removes only the const that was added to call it.
Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas()); }

const Canvas& Canvas::SortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no parent. With root A, nested B overriding
    // and C inside B, C sorts with B.
    while (!c->m_OverrideSorting) {
        const Canvas* up = ParentCanvas(*c);
        if (!up) break;
        c = up;
    }
    return *c;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    // The root's mode and scaler decide for nested canvases too. A world-space root ignores its
    // scaler.
    if (root.m_RenderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = root.GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    const UISystem* ui = UISystem::Of(root);
    // Without a UI system the default screen size stands in, so layout code still gets a factor.
    return scaler->ScaleFactorFor(ui ? ui->ScreenSize() : UISystem::kDefaultScreenSize);
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

namespace {
// A root's size and scale changed: everything on it is laid out again.
void RootChanged(const Component& c) {
    RectTransform::InvalidateAll();
    RectTransform::MarkLayoutChanged(c);
}
}  // namespace

void Canvas::DrawChanged() const {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == m_RenderMode) return;
    m_RenderMode = mode;
    RootChanged(*this);
}

void Canvas::SetSortOrder(int order) {
    if (order == m_SortOrder) return;
    m_SortOrder = order;
    DrawChanged();
}

void Canvas::SetOverrideSorting(bool on) {
    if (on == m_OverrideSorting) return;
    m_OverrideSorting = on;
    DrawChanged();
}

void Canvas::SetReceivesPointer(bool on) {
    if (on == m_ReceivesPointer) return;
    m_ReceivesPointer = on;
    DrawChanged();
}

void Canvas::OnEnable() {
    // A canvas that is switched on may become the root or a new parent for others, so rects
    // computed before are dropped.
    RootChanged(*this);
    if (UISystem* ui = UISystem::Of(*this)) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    RectTransform::InvalidateAll();
    DrawChanged();  // a nested canvas hides what it holds
    if (UISystem* ui = UISystem::Of(*this)) ui->UnregisterCanvas(*this);
}

// The root rect of a screen canvas depends on every scaler setting.
void CanvasScaler::SetScaleMode(CanvasScaleMode mode) {
    if (mode == m_UiScaleMode) return;
    m_UiScaleMode = mode;
    RootChanged(*this);
}
void CanvasScaler::SetScaleFactor(float f) {
    if (f == m_ScaleFactor) return;
    m_ScaleFactor = f;
    RootChanged(*this);
}
void CanvasScaler::SetReferenceResolution(Vec2 r) {
    if (r == m_ReferenceResolution) return;
    m_ReferenceResolution = r;
    RootChanged(*this);
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
    if (m == m_MatchWidthOrHeight) return;
    m_MatchWidthOrHeight = m;
    RootChanged(*this);
}
// The scaler counts only while enabled, so switching it on or off changes the root's scale just as
// a setting does.
void CanvasScaler::OnEnable() { RootChanged(*this); }
void CanvasScaler::OnDisable() { RootChanged(*this); }

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode);
    t.Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor);
    t.Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution);
    t.Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    // A factor of zero or less falls back to 1, as canvas sizes come from dividing by it.
    if (m_UiScaleMode == CanvasScaleMode::ConstantPixelSize) return m_ScaleFactor > 0.0f ? m_ScaleFactor : 1.0f;
    // Guards the divisions and logarithms below, which need positive sizes.
    if (m_ReferenceResolution.x <= 0.0f || m_ReferenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f;
    // Blending in log space makes a 2x wider and 2x shorter screen come out at 1 with match 0.5.
    float logWidth = std::log2(screenSize.x / m_ReferenceResolution.x);
    float logHeight = std::log2(screenSize.y / m_ReferenceResolution.y);
    // The match is clamped to 0..1 and picks between the two logs. For an 800x600 reference and a
    // 1600x600 screen the logs are 1 and 0, so match 0 gives 2, match 1 gives 1 and match 0.5
    // gives about 1.41.
    return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(m_MatchWidthOrHeight)));
}

}  // namespace engine
