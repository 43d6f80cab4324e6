/*
 * Resolves anchored rectangles by walking up to the root, then building each rect from its
 * parent's. Setters write a field, sync the Transform and tell the UI system whether layout or
 * only position changed. Rect() caches its result against three things: the rect's own fields, the
 * parent's revision and, for a root, a global version. InvalidateAll() raises that version, which
 * also makes cached parent lookups run again. The enable, disable, destroy and hierarchy callbacks
 * call it because they can change which rect is whose parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UISystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("m_AnchorMin", &RectTransform::m_AnchorMin);
    t.Field("m_AnchorMax", &RectTransform::m_AnchorMax);
    t.Field("m_Pivot", &RectTransform::m_Pivot);
    t.Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
    t.Field("m_SizeDelta", &RectTransform::m_SizeDelta);
}

namespace {
// Returns whether the value differed, which is what lets setters skip notifying when nothing
// changed.
template <typename T>
bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    if (Assign(m_AnchorMin, v)) SizeChanged();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (Assign(m_AnchorMax, v)) SizeChanged();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    const bool a = Assign(m_AnchorMin, min);
    // Assign stands to the left of ||, since the other order would leave the second anchor
    // unwritten whenever the first had changed.
    if (Assign(m_AnchorMax, max) || a) SizeChanged();
}
void RectTransform::SetPivot(Vec2 v) {
    if (Assign(m_Pivot, v)) SizeChanged();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (Assign(m_AnchoredPosition, v)) PositionChanged();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (Assign(m_SizeDelta, v)) SizeChanged();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - OffsetMin();
    if (offset == Vec2(0.0f)) return;
    // Moves the lower-left corner and keeps the upper-right. With pivot 0.5, position 0 and size
    // 100 the corners lie at -50 and 50; setting -30 gives offset 20, size 80 and position 10, so
    // they become -30 and 50.
    m_SizeDelta -= offset;
    m_AnchoredPosition += offset * (Vec2(1.0f) - m_Pivot);
    SizeChanged();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - OffsetMax();
    if (offset == Vec2(0.0f)) return;
    // The mirror case: the position moves by the pivot's share of the growth, which keeps the
    // lower-left corner in place.
    m_SizeDelta += offset;
    m_AnchoredPosition += offset * m_Pivot;
    SizeChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int a = static_cast<int>(axis);
    float parentSize = 0.0f;
    if (RectTransform* parent = ParentRect()) parentSize = parent->Rect().Size()[a];
    // The anchors already span part of the parent, so only the rest is stored: size 300 in a
    // parent of 400 with anchors 0 to 1 gives -100. Without a parent rect the delta is the size
    // itself.
    if (Assign(m_SizeDelta[a], size - parentSize * (m_AnchorMax[a] - m_AnchorMin[a]))) SizeChanged();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    bool changed = Assign(m_AnchorMin[a], anchor);
    changed = Assign(m_AnchorMax[a], anchor) || changed;
    changed = Assign(m_SizeDelta[a], size) || changed;
    // Places the pivot so that the near side sits `inset` inside the edge. For Top with inset 10,
    // size 40 and pivot 0.5 the position is -30, so the element's top lies 10 below the parent's.
    changed = Assign(m_AnchoredPosition[a], end ? -inset - size * (1.0f - m_Pivot[a]) : inset + size * m_Pivot[a]) || changed;
    if (changed) SizeChanged();
}

// A new size (or new anchors) reaches the layout of this rect's layout root; a new position only
// moves what is drawn, since layout groups place their children whatever they held.
void RectTransform::SizeChanged() {
    // The Transform is brought up to date before the UI system hears of the change.
    SyncTransform();
    if (UISystem* ui = UISystem::Of(*this)) {
        ui->RectMoved(*this);
        ui->RectChanged(*this);
    }
}

void RectTransform::PositionChanged() {
    SyncTransform();
    if (UISystem* ui = UISystem::Of(*this)) ui->RectMoved(*this);
}

void RectTransform::MarkLayoutChanged(const Component& component) {
    auto* rect = ui_detail::Find<RectTransform>(component.GetObject());
    if (!rect) return;
    if (UISystem* ui = UISystem::Of(component)) ui->RectChanged(*rect);
}

Vec3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(const Vec3& scale) { GetTransform().SetLocalScale(scale); }
float RectTransform::RotationZ() const { return GetTransform().LocalEulerAngles().z; }
// Replaces the whole local rotation, so any tilt about x or y is lost.
void RectTransform::SetRotationZ(float degrees) { GetTransform().SetLocalRotation(math::AngleAxis(degrees, math::Forward)); }

// ---- geometry ----

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    // A parent 400 wide with anchors 0.25 to 0.75 and a delta of -20 gives 200 - 20 = 180; with
    // pivot 0.5 the rect then runs from -90 to 90.
    Vec2 size = parentRect.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::PivotPositionIn(const UiRect& parentRect) const {
    // Rect coordinates start at the parent's pivot, not its corner, so the anchors are measured
    // from Min().
    Vec2 anchorMin = parentRect.Min() + parentRect.Size() * m_AnchorMin;
    Vec2 anchorMax = parentRect.Min() + parentRect.Size() * m_AnchorMax;
    Vec2 min = anchorMin + OffsetMin();
    Vec2 max = anchorMax + OffsetMax();
    return min + (max - min) * m_Pivot;
}

Mat4 RectTransform::LocalMatrixIn(const UiRect& parentRect) const {
    const Transform& t = GetTransform();
    Vec2 p = PivotPositionIn(parentRect);
    // Scale applies first, then rotation, then translation, so both turn about the pivot, which is
    // the rect's origin. Only z comes from the Transform's position; x and y come from the
    // anchors.
    return glm::translate(Mat4(1.0f), Vec3(p, t.LocalPosition().z)) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Mat4(1.0f), t.LocalScale());
}

namespace {
// Looks for the canvas on this object only. Null means the root is placed by its size delta and
// Transform instead.
const Canvas* ScreenRootCanvas(const RectTransform& rect) {
    const Canvas* canvas = ui_detail::Find<Canvas>(rect.GetObject());
    if (canvas && canvas->IsRootCanvas() && canvas->GetRenderMode() != RenderMode::WorldSpace) return canvas;
    return nullptr;
}
Vec2 ScreenSizeFor(const Component& c) {
    if (const UISystem* ui = UISystem::Of(c)) return ui->ScreenSize();
    return UISystem::kDefaultScreenSize;
}
}  // namespace

UiRect RectTransform::RootRect() const {
    if (const Canvas* canvas = ScreenRootCanvas(*this)) {
        // A screen 1920 wide at scale factor 2 gives a rect of 960 units, which RootMatrix()
        // scales back to 1920 pixels.
        Vec2 size = ScreenSizeFor(*this) / canvas->ScaleFactor();
        return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    }
    return {-m_Pivot.x * m_SizeDelta.x, -m_Pivot.y * m_SizeDelta.y, m_SizeDelta.x, m_SizeDelta.y};
}

Mat4 RectTransform::RootMatrix() const {
    if (const Canvas* canvas = ScreenRootCanvas(*this)) {
        Vec2 screen = ScreenSizeFor(*this);
        float scale = canvas->ScaleFactor();
        // Moving the pivot to screen * pivot puts the rect's lower-left corner at pixel (0, 0).
        return glm::translate(Mat4(1.0f), Vec3(screen * m_Pivot, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(scale, scale, 1.0f));
    }
    return GetTransform().LocalToWorld();
}

namespace {
// Monotonic, never reset: a cache compares against it, so going back could revive a stale value.
std::uint64_t g_rootVersion = 1;
// Shared by all rects and raised before use, so no computed rect has revision 0. With the root
// version starting at 1, 0 can mean "computed from none" in both cache fields.
std::uint64_t g_revisions = 0;
}  // namespace

void RectTransform::InvalidateAll() { ++g_rootVersion; }

void RectTransform::Store(const UiRect& rect) const {
    // An equal result keeps its revision, so children do not recompute when a field change leaves
    // the rect as it was.
    if (!m_rectValid || !(rect == m_rect)) m_revision = ++g_revisions;
    m_rect = rect;
    m_rectValid = true;
    m_rectFields = CurrentFields();
}

UiRect RectTransform::Rect() const {
    if (RectTransform* parent = ParentRect()) {
        // Must run before the comparison below, because it may refresh the parent's m_revision.
        UiRect parentRect = parent->Rect();
        if (!m_rectValid || m_parentRevision != parent->m_revision || !(m_rectFields == CurrentFields())) {
            Store(RectIn(parentRect));
            m_parentRevision = parent->m_revision;
            // 0 never matches the global version, so a rect that later becomes a root is computed
            // afresh.
            m_rootVersion = 0;
        }
    } else if (!m_rectValid || m_rootVersion != g_rootVersion || !(m_rectFields == CurrentFields())) {
        Store(RootRect());
        m_rootVersion = g_rootVersion;
        m_parentRevision = 0;
    }
    return m_rect;
}

Vec2 RectTransform::LocalPivotPosition() const {
    RectTransform* parent = ParentRect();
    return parent ? PivotPositionIn(parent->Rect()) : Vec2(GetTransform().LocalPosition());
}

Mat4 RectTransform::LocalToWorld() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->LocalToWorld() * LocalMatrixIn(parent->Rect()) : RootMatrix();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    UiRect r = Rect();
    Mat4 m = LocalToWorld();
    auto at = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.XMin(), r.YMin()), at(r.XMin(), r.YMax()), at(r.XMax(), r.YMax()), at(r.XMax(), r.YMin())};
}

UiRect RectTransform::ScreenRect() const {
    auto corners = WorldCorners();
    // A rotated element's corners can fall in any order, so the bounds are taken over all four.
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    return UiRect::MinMax(lo, hi);
}

// ---- tree ----

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = GetObject().Parent();
    // A parent can gain a RectTransform while the object pointer stays the same, so the version is
    // compared too. The life watch keeps a destroyed rect from being returned.
    if (parent == m_parentObject && m_parentVersion == g_rootVersion && (!m_parentRect || m_parentLife.Alive()))
        return m_parentRect;
    m_parentObject = parent;
    m_parentRect = parent ? ui_detail::Find<RectTransform>(*parent) : nullptr;
    m_parentLife = m_parentRect ? m_parentRect->Life() : LifeWatch();
    m_parentVersion = g_rootVersion;
    return m_parentRect;
}

std::vector<RectTransform*> RectTransform::ChildRects(bool includeInactive) const {
    std::vector<RectTransform*> out;
    for (SceneObject* child : GetObject().Children()) {
        // Tests the child's own active flag, not its ancestors'. Children without a RectTransform
        // are skipped along with everything below them.
        if (!includeInactive && !child->ActiveSelf()) continue;
        if (auto* rect = ui_detail::Find<RectTransform>(*child)) out.push_back(rect);
    }
    return out;
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(true); }

// ---- transform sync ----

void RectTransform::SyncTransform() {
    Transform& t = GetTransform();
    if (RectTransform* parent = ParentRect()) {
        Vec2 p = PivotPositionIn(parent->Rect());
        Vec3 current = t.LocalPosition();
        // Writes only on a real difference and keeps z, which anchors do not determine.
        if (current.x != p.x || current.y != p.y) t.SetLocalPosition({p.x, p.y, current.z});
        return;
    }
    // Any other root keeps its Transform untouched, since there the Transform is the source of the
    // placement.
    if (const Canvas* canvas = ScreenRootCanvas(*this)) {
        Vec3 position(ScreenSizeFor(*this) * m_Pivot, 0.0f);
        float s = canvas->ScaleFactor();
        if (t.LocalPosition() != position) t.SetLocalPosition(position);
        if (t.LocalScale() != Vec3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
    }
}

void RectTransform::SyncTransformRecursive() {
    SyncTransform();
    for (RectTransform* child : ChildRects(true)) child->SyncTransformRecursive();
}

void RectTransform::OnEnable() {
    InvalidateAll();  // children may have looked for a parent rect and found none
    SyncTransform();
    if (UISystem* ui = UISystem::Of(*this)) {
        ui->RectMoved(*this);
        ui->RectChanged(*this);
    }
}

// The parent's layout loses a child.
void RectTransform::OnDisable() {
    InvalidateAll();
    UISystem* ui = UISystem::Of(*this);
    if (!ui) return;
    ui->RectMoved(*this);
    // Queues the parent's layout, not this rect's, because the siblings may need to close the gap.
    if (RectTransform* parent = ParentRect()) ui->RectChanged(*parent);
}

void RectTransform::OnDestroy() {
    InvalidateAll();
    if (UISystem* ui = UISystem::Of(*this)) ui->RectMoved(*this);
}

void RectTransform::OnHierarchyPlaceChanged(SceneObject* previousParent) {
    InvalidateAll();
    UISystem* ui = UISystem::Of(*this);
    if (!ui) return;
    // The old parent is notified only when the parent really changed; a move among siblings needs
    // just the notices for this rect below.
    if (previousParent && previousParent != GetObject().Parent())
        if (auto* old = ui_detail::Find<RectTransform>(*previousParent)) {
            ui->RectMoved(*old);
            ui->RectChanged(*old);
        }
    ui->RectMoved(*this);
    ui->RectChanged(*this);
}

}  // namespace engine
