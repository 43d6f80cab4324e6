#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors (fractions of the
// parent), a pivot (fraction of itself), an anchored position (pivot offset from the anchor point) and a
// size delta (size beyond the anchors' span). Scale and rotation are the object's Transform's local scale
// and rotation. The root of a screen-space canvas spans the screen (divided by the canvas scale factor).
//
// Rects are computed on demand from the parent chain, so they are always current; each rect remembers
// what it was computed from (its fields and its parent's rect) and recomputes only when that changed.
// Setters that change nothing do nothing; a changed size queues this rect's layout root with the UI
// system, a changed position only redraws its canvas.
// Each frame the UI system also writes every element's Transform local position (the pivot's place in
// its parent), so for screen-space canvases an element's Transform world position is its pivot's screen
// position in pixels.
#include "engine/base/Life.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class UISystem;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform : public Component {
    DORVANE_OBJECT(RectTransform, Component)

public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    // ---- placement ----
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, m_AnchoredPosition.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({m_AnchoredPosition.x, y}); }
    void SetSizeDelta(Vec2 v);
    // Corner offsets from the anchors: lower-left and upper-right.
    Vec2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    Vec2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (Vec2(1.0f) - m_Pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis, keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Pins the element to one edge of its parent at `inset` with `size` (anchors move to that edge).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // ---- scale and rotation (the Transform's) ----
    Vec3 LocalScale() const;
    void SetLocalScale(const Vec3& scale);
    float RotationZ() const;  // degrees
    void SetRotationZ(float degrees);

    // ---- resolved geometry ----
    // The rect in this element's own space: origin at the pivot, y up, in canvas units.
    UiRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    float Width() const { return Rect().width; }
    float Height() const { return Rect().height; }
    // The pivot's position in the parent's rect space (what the Transform's local x and y are set to).
    Vec2 LocalPivotPosition() const;
    // This element's space to world space. Screen-space canvases: world units are screen pixels.
    Mat4 LocalToWorld() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // Bounds of the world corners in screen pixels (meaningful for screen-space canvases).
    UiRect ScreenRect() const;

    // ---- tree ----
    RectTransform* ParentRect() const;
    std::vector<RectTransform*> ChildRects(bool includeInactive = false) const;
    // The nearest canvas on this object or above (nullptr outside any canvas).
    Canvas* GetCanvas() const;
    // True when the parent object has no RectTransform: this rect is placed by its canvas or Transform.
    bool IsRoot() const { return ParentRect() == nullptr; }

    // ---- for the layout and the UI system ----
    // Geometry given the parent's rect, used while walking the tree top-down.
    UiRect RectIn(const UiRect& parentRect) const;
    Vec2 PivotPositionIn(const UiRect& parentRect) const;
    Mat4 LocalMatrixIn(const UiRect& parentRect) const;
    // A root's rect and matrix (screen canvas: spans the screen; otherwise size delta and Transform).
    UiRect RootRect() const;
    Mat4 RootMatrix() const;
    // Writes the Transform's local position (and a screen canvas root's scale) from the rect.
    void SyncTransform();
    void SyncTransformRecursive();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnHierarchyPlaceChanged(SceneObject* previousParent) override;

    // Something every root rect depends on changed (screen size, a canvas's mode or scaler, a rect
    // added or removed): cached rects check again on their next use.
    static void InvalidateAll();
    // Something the layout reads changed on the component's object (a text, a layout setting): the
    // object's layout root is laid out again before the next drawing, and only it.
    static void MarkLayoutChanged(const Component& component);

private:
    friend class UISystem;
    void SizeChanged();
    void PositionChanged();

    struct Fields {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    Fields CurrentFields() const { return {m_AnchorMin, m_AnchorMax, m_Pivot, m_AnchoredPosition, m_SizeDelta}; }
    void Store(const UiRect& rect) const;

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{0.0f, 0.0f};
    Vec2 m_SizeDelta{100.0f, 100.0f};

    // rect cache
    mutable UiRect m_rect;
    mutable bool m_rectValid = false;
    mutable Fields m_rectFields{};
    mutable std::uint64_t m_revision = 0;        // unique per computed value, so children see changes
    mutable std::uint64_t m_parentRevision = 0;  // the parent's revision this rect was computed from
    mutable std::uint64_t m_rootVersion = 0;     // the global version a root rect was computed at
    // parent lookup cache
    mutable const SceneObject* m_parentObject = nullptr;
    mutable RectTransform* m_parentRect = nullptr;
    mutable LifeWatch m_parentLife;
    mutable std::uint64_t m_parentVersion = 0;
    bool m_layoutQueued = false;  // waits in the UI system's list of layouts to run
};

// Setters of values the layout reads: a value that changes nothing queues nothing.
template <typename T>
void AssignLayoutValue(const Component& owner, T& field, const T& value) {
    if (field == value) return;
    field = value;
    RectTransform::MarkLayoutChanged(owner);
}

}  // namespace engine
