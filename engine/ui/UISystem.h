#pragma once
// UISystem: the world's UI. Each frame, after the LateUpdate hooks, it runs every canvas's layout,
// refreshes widget states, writes the elements' Transforms and builds the draw list the renderer reads.
// It ray-casts pointers against the graphics (topmost first: overlay canvases over the others, higher
// sort order over lower, later siblings over earlier) and delivers pointer events to handler components.
//
// Pointers come from outside (the input module forwards touches and the mouse each frame before the
// frame's hooks; tests call ProcessPointers). Screen points are pixels with the origin at the
// bottom-left. Screen-space-camera canvases are laid out in pixels like overlay ones (the renderer
// may draw them through their camera). World-space canvases take hits only through a screen ray
// provider (the camera module installs one); without it they are drawn but not hit.
#include "engine/base/Life.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;
class RectTransform;
class Selectable;
class World;

// One pointer as the input sees it this frame.
struct PointerState {
    int id = 0;
    Vec2 position{0.0f};
    bool down = false;   // pressed (a touch on the screen, the mouse's left button)
    bool hover = false;  // may hover while up (the mouse): enter and exit follow it without a press
    Vec2 scroll{0.0f};
};

struct UiRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// One graphic to draw, in drawing order.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;      // the sorting canvas
    const Canvas* rootCanvas = nullptr;
    Mat4 localToWorld{1.0f};             // screen-space canvases: to pixels
    UiRect rect;                         // in the graphic's own space
    Color color;                         // colour × tint, alpha × the canvas groups' alpha
    float groupAlpha = 1.0f;
    bool clipped = false;                // inside a RectMask2D: clipRect applies
    UiRect clipRect;                     // screen pixels (world units for world-space canvases)
    int sortOrder = 0;
    int order = 0;                       // position in the list
};

class UISystem : public WorldSystem {
public:
    static constexpr Vec2 kDefaultScreenSize{1920.0f, 1080.0f};
    static constexpr double kDoubleClickSeconds = 0.3;

    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The UI system of the component's world, if it has one.
    static UISystem* Of(const Component& component);
    World& GetWorld() const { return m_world; }

    // ---- screen ----
    Vec2 ScreenSize() const { return m_screenSize; }
    void SetScreenSize(Vec2 size);

    // ---- the frame ----
    void AfterLateUpdate() override;
    // Layout, widget states and Transforms of what changed, now.
    void UpdateLayout();
    // Asks for the layout of every canvas in this frame even if nothing it watches changed.
    void MarkLayoutDirty() { m_layoutDirty = true; }
    bool LayoutDirty() const { return m_layoutDirty; }
    // How many layout roots the last UpdateLayout laid out, and how many root canvases were walked
    // again since it began (ray casts after it bring changes in early).
    int LastLayoutCount() const { return m_lastLayoutCount; }
    int LastRedrawCount() const { return m_lastRedrawCount; }

    // ---- invalidation (components call these) ----
    // Something the layout reads changed on the rect (its size, a text, a layout setting): its layout
    // root is laid out again in this frame's pass.
    void RectChanged(RectTransform& rect);
    // The rect's place or size changed: its canvas is walked again (a layout pass that moved anything
    // walks its canvas again once).
    void RectMoved(const RectTransform& rect);
    // Something the draw list reads changed on or below the object: its root canvas is walked again.
    void DrawChanged(const SceneObject& object);

    // ---- pointers ----
    // Feeds this frame's pointers; a known pointer missing from the list is released and forgotten.
    void ProcessPointers(const std::vector<PointerState>& pointers);
    std::vector<UIRaycastHit> RaycastAll(Vec2 screenPoint) const;
    UIRaycastHit RaycastTop(Vec2 screenPoint) const;
    // Whether the pointer was over a UI graphic at the last ProcessPointers.
    bool IsPointerOverUI(int pointerId) const;
    bool IsPointerOverUI() const;  // any pointer
    const PointerEventData* Pointer(int pointerId) const;
    // Pixels a pressed pointer must move before a drag begins.
    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }
    // A screen point in a rect's own space (where a ray through it meets the rect's plane).
    std::optional<Vec2> ScreenPointToLocal(const RectTransform& rect, Vec2 screenPoint) const;
    using ScreenRayProvider = std::function<std::optional<UiRay>(const Canvas& canvas, Vec2 screenPoint)>;
    void SetScreenRayProvider(ScreenRayProvider provider) { m_rayProvider = std::move(provider); }

    // ---- selection ----
    Selectable* CurrentSelected() const { return m_selected.Get(); }
    void SetSelected(Selectable* selectable);

    // ---- drawing ----
    // Built in AfterLateUpdate; BuildDrawList() makes a fresh one.
    const std::vector<UiDrawItem>& DrawList() const { return m_drawList; }
    std::vector<UiDrawItem> BuildDrawList() const;
    // Enabled root canvases in drawing order (bottom first).
    std::vector<Canvas*> RootCanvases() const;

    // ---- registration (components call these) ----
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);

private:
    struct PointerRecord {
        PointerEventData data;
        bool wasDown = false;
        bool known = false;  // present in this frame's list
        bool seen = false;
        Vec2 lastPosition{0.0f};
        Ref<SceneObject> enter, press, rawPress, drag, lastPress;
        std::vector<Ref<SceneObject>> hovered;
    };
    struct Traversal;
    struct DrawCache;

    // Brings each root canvas's walk up to date; true when any was walked again.
    bool RefreshDrawCache() const;
    std::vector<RectTransform*> LayoutRoots(const std::vector<Ref<RectTransform>>& changed) const;

    void ProcessPointer(PointerRecord& record, const PointerState& state);
    void Press(PointerRecord& record, SceneObject* current);
    void Move(PointerRecord& record);
    void Release(PointerRecord& record, SceneObject* current);
    void EnterExit(PointerRecord& record, SceneObject* newEnter);
    void Sync(PointerRecord& record);
    double Now() const;
    std::optional<UiRay> RayFor(const Canvas& root, Vec2 screenPoint) const;

    World& m_world;
    Lifetime m_lifetime;
    Vec2 m_screenSize = kDefaultScreenSize;
    bool m_layoutDirty = true;
    bool m_inLayout = false;
    bool m_layoutMoved = false;  // the running layout pass changed a rect
    int m_lastLayoutCount = 0;
    mutable int m_lastRedrawCount = 0;
    std::vector<Ref<RectTransform>> m_pendingLayout;
    std::unique_ptr<DrawCache> m_draw;  // refreshed by ray casts as well, hence behind a pointer
    std::uint64_t m_drawListGeneration = 0;
    float m_dragThreshold = 10.0f;
    std::vector<Ref<Canvas>> m_canvases;  // in registration order
    std::vector<Ref<Selectable>> m_selectables;
    std::map<int, PointerRecord> m_pointers;
    Ref<Selectable> m_selected;
    ScreenRayProvider m_rayProvider;
    std::vector<UiDrawItem> m_drawList;
};

}  // namespace engine
