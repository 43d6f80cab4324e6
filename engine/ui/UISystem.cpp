/*
 * Lays out changed rects, flattens each root canvas into batches in drawing order, and uses that
 * one order both for the draw list and, backwards, for ray casts. Change reports only queue rects
 * or mark a root dirty; UpdateLayout, run after late update, does the layout first and then
 * rewalks the roots that need it. Ray casts refresh the same cache on demand, so a generation
 * counter tells UpdateLayout whether its stored draw list is still current. Pointer handling
 * builds on the ray casts: every pointer has a record that lives across frames and yields enter,
 * press, drag, click and exit events.
 */
#include "engine/ui/UISystem.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace engine {

// ---- walking the canvases in drawing order ----

namespace {

// One mask in a chain that runs through parent to the outermost one. Ray casts use toLocal and
// rect for an exact test even under a turned mask, while the draw list uses only the world bounds.
struct ClipNode {
    Mat4 toLocal{1.0f};
    UiRect rect;
    UiRect bounds;  // the rect's world bounds (x, y)
    const ClipNode* parent = nullptr;
};

// One graphic as the walk found it, with everything inherited from its ancestors already resolved,
// so drawing and hit tests need not climb the hierarchy.
struct Visited {
    Graphic* graphic = nullptr;
    Mat4 localToWorld{1.0f};
    UiRect rect;
    UiRect bounds;  // world bounds (x, y), a little wider: screen-space hits test these first
    GroupState groups;
    const ClipNode* clip = nullptr;
    int depth = 0;
};

// A run of graphics that is sorted as a unit. A root canvas starts one, and so does each nested
// canvas that overrides sorting. The walk fills in sequence, while rootIndex is set later by
// RefreshDrawCache, because it depends on the other roots.
struct Batch {
    const Canvas* canvas = nullptr;
    const Canvas* root = nullptr;
    int rank = 0;  // world space below camera space below overlay
    int sortOrder = 0;
    int rootIndex = 0;
    int sequence = 0;
    bool receives = true;
    std::vector<Visited> items;
};

// What a walked object's own Transform held: tweens scale and turn UI elements through it directly.
// Only read while its canvas is clean: a walked object always has a rect, and a rect that goes away
// (disabled, destroyed) marks its canvas first.
struct NodeSnapshot {
    const Transform* transform = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    bool Moved() const {
        return transform->LocalPosition() != position || transform->LocalRotation() != rotation ||
               transform->LocalScale() != scale;
    }
};

int RankOf(const Canvas& root) {
    switch (root.GetRenderMode()) {
        case RenderMode::WorldSpace: return 0;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::ScreenSpaceOverlay: return 2;
    }
    return 2;
}

UiRect WorldBounds(const Mat4& m, const UiRect& r) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner : {r.Min(), Vec2(r.XMin(), r.YMax()), r.Max(), Vec2(r.XMax(), r.YMin())}) {
        Vec2 p(m * Vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::MinMax(lo, hi);
}

bool HasLayoutGroup(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->Enabled() && ui_detail::Is<LayoutGroup>(*c)) return true;
    return false;
}

}  // namespace

// The walk of one root canvas in drawing order, kept until something on it changes.
struct UISystem::Traversal {
    std::vector<Batch> batches;
    // A deque, because Visited and ClipNode keep pointers to its elements: push_back on a deque
    // leaves the existing ones in place, where a growing vector would move them.
    std::deque<ClipNode> clips;
    std::vector<NodeSnapshot> nodes;
    Mat4 rootMatrix{1.0f};
    bool worldSpace = false;
    int depth = 0;

    explicit Traversal(Canvas& root) {
        RectTransform* rect = root.GetRectTransform();
        // Without a rect there is no batch at all, which is why Moved checks for empty batches
        // before it calls front().
        if (!rect) return;
        Batch batch;
        batch.canvas = batch.root = &root;
        batch.rank = RankOf(root);
        batch.sortOrder = root.SortOrder();
        batch.receives = root.ReceivesPointer();
        batches.push_back(std::move(batch));
        // Groups on objects above the canvas still affect it, so the walk starts with their
        // combined state instead of the default one.
        SceneObject* above = root.GetObject().Parent();
        GroupState groups = above ? GroupState::Of(*above) : GroupState();
        worldSpace = root.GetRenderMode() == RenderMode::WorldSpace;
        rootMatrix = rect->RootMatrix();
        Walk(*rect, 0, rootMatrix, rect->RootRect(), groups, nullptr);
    }

    // A Transform on the canvas changed behind the UI's back (or a world-space canvas moved).
    bool Moved() const {
        for (const NodeSnapshot& n : nodes)
            if (n.Moved()) return true;
        if (!worldSpace || batches.empty()) return false;
        const RectTransform* rect = batches.front().root->GetRectTransform();
        return !rect || rect->RootMatrix() != rootMatrix;
    }

    // Visits one object and then its children, depth first, so parents land before, and thus
    // beneath, their children within a batch. The group state is passed by value and the clip as a
    // pointer, so what one branch changes never reaches its siblings.
    void Walk(RectTransform& rect, std::size_t batchIndex, const Mat4& m, const UiRect& r, GroupState groups,
              const ClipNode* clip) {
        SceneObject& object = rect.GetObject();
        if (!object.ActiveInHierarchy()) return;
        const Transform& t = object.GetTransform();
        nodes.push_back({&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
        // One look at each component: the walk is what a canvas costs when it changes.
        const Canvas* nested = nullptr;
        bool masks = false;
        // The scratch vector is shared by the whole recursion. That works because it is used up
        // before the first child is walked.
        graphics.clear();
        for (const auto& c : object.Components()) {
            if (!c->IsAlive()) continue;
            Component* component = c.get();
            const TypeInfo& type = component->GetType();
            if (type.IsA(TypeOf<Graphic>())) {
                if (component->Enabled()) graphics.push_back(static_cast<Graphic*>(component));
            } else if (type.IsA(TypeOf<CanvasGroup>())) {
                auto* group = static_cast<CanvasGroup*>(component);
                if (!group->Enabled()) continue;
                // The reset has to come before this group's own values are applied. With an
                // inherited alpha of 0.5 and an own alpha of 0.5 the result is 0.25, but 0.5 when
                // parent groups are ignored.
                if (group->IgnoreParentGroups()) groups = GroupState();
                groups.alpha *= group->Alpha();
                groups.interactable = groups.interactable && group->Interactable();
                groups.blocksRaycasts = groups.blocksRaycasts && group->BlocksRaycasts();
            } else if (type.IsA(TypeOf<Canvas>())) {
                nested = static_cast<Canvas*>(component);
            } else if (type.IsA(TypeOf<RectMask2D>()) && component->Enabled()) {
                masks = true;
            }
        }
        // The root itself is excluded, as its batch already exists. A nested canvas that does not
        // override sorting stays in the surrounding batch and keeps its place in hierarchy order.
        if (nested && nested != batches[batchIndex].root) {
            if (!nested->Enabled()) return;  // a disabled canvas hides what it holds
            if (nested->OverrideSorting()) {
                Batch batch;
                batch.canvas = nested;
                batch.root = batches[batchIndex].root;
                // The rank comes from the root, so a nested canvas can be reordered only among
                // canvases of the same rank.
                batch.rank = batches[batchIndex].rank;
                batch.sortOrder = nested->SortOrder();
                batch.sequence = static_cast<int>(batches.size());
                batch.receives = batches[batchIndex].receives && nested->ReceivesPointer();
                batches.push_back(std::move(batch));
                // From here on this object and its descendants go to the new batch; the caller's
                // index is untouched, so later siblings return to the old one.
                batchIndex = batches.size() - 1;
            }
        }
        if (masks) {
            // Pushed before the graphics are recorded, so a maskable graphic on the masking object
            // itself is clipped as well.
            clips.push_back({glm::inverse(m), r, WorldBounds(m, r), clip});
            clip = &clips.back();
        }
        if (!graphics.empty()) {
            UiRect bounds = WorldBounds(m, r);
            // Widened by half a unit on each side so that the quick bounds test does not reject a
            // point on the edge which the exact hit test would accept.
            bounds = UiRect::MinMax(bounds.Min() - Vec2(0.5f), bounds.Max() + Vec2(0.5f));
            // Depth counts over the whole root, not per batch, so it tells the hierarchy position
            // of a graphic even after batches were reordered.
            for (Graphic* graphic : graphics)
                batches[batchIndex].items.push_back(
                    {graphic, m, r, bounds, groups, graphic->Maskable() ? clip : nullptr, depth++});
        }
        for (SceneObject* child : object.Children()) {
            if (!child->ActiveSelf()) continue;
            auto* childRect = ui_detail::Find<RectTransform>(*child);
            // An object without a RectTransform ends the branch: rects further down below it are
            // not reached.
            if (!childRect) continue;
            Walk(*childRect, batchIndex, m * childRect->LocalMatrixIn(r), childRect->RectIn(r), groups, clip);
        }
    }

    std::vector<Graphic*> graphics;  // scratch for one object
};

// Holds the walks and the sorted view over them. The entries of order point into batches owned by
// the walks, so replacing any walk requires rebuilding order, which RefreshDrawCache does in the
// same call. Moving a RootCache is harmless, since its Traversal stays where it is on the heap.
struct UISystem::DrawCache {
    struct RootCache {
        Ref<Canvas> canvas;
        bool dirty = true;
        std::unique_ptr<Traversal> walk;
    };
    std::vector<RootCache> roots;   // in RootCanvases order
    std::vector<const Batch*> order;  // every batch in drawing order
    std::uint64_t generation = 1;     // counts the changes of `order`
};

// ---- the system ----

UISystem::UISystem(World& world) : m_world(world), m_draw(std::make_unique<DrawCache>()) {
    RectTransform::InvalidateAll();  // root rects computed without a system assumed the default screen
    // Picks up canvases and selectables that are already active when the system is created.
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled()) RegisterCanvas(*canvas);
    for (Selectable* selectable : world.FindObjectsOfType<Selectable>())
        if (selectable->IsActiveAndEnabled()) RegisterSelectable(*selectable);
}

UISystem::~UISystem() = default;

namespace {
// The last lookup: widgets ask for their UI system many times a frame, and finding a system by type
// is a string compare per system. Checked against the system's liveness on every use.
struct LastLookup {
    const World* world = nullptr;
    UISystem* system = nullptr;
    LifeWatch life;
};
LastLookup g_lastLookup;
const StaticResetRegistration g_lookupReset{"ui.UISystemLookup", [] { g_lastLookup = LastLookup(); }};
}  // namespace

// Returns null when there is no world or the world has no such system. Only a successful lookup is
// remembered, so a system added later is found on the next call.
UISystem* UISystem::Of(const Component& component) {
    const SceneObject& object = component.GetObject();
    World* world = object.GetScene() ? &object.GetWorld() : World::CurrentOrNull();
    if (!world) return nullptr;
    if (g_lastLookup.world == world && g_lastLookup.life.Alive()) return g_lastLookup.system;
    UISystem* system = world->GetSystem<UISystem>();
    if (system) g_lastLookup = {world, system, system->m_lifetime.Watch()};
    return system;
}

void UISystem::SetScreenSize(Vec2 size) {
    // Ignores empty and unchanged sizes. A real change affects every root, hence the full layout,
    // the dirty mark on all walks and the invalidated rects.
    if (size.x <= 0.0f || size.y <= 0.0f || size == m_screenSize) return;
    m_screenSize = size;
    m_layoutDirty = true;
    for (DrawCache::RootCache& r : m_draw->roots) r.dirty = true;
    RectTransform::InvalidateAll();
}

double UISystem::Now() const { return m_world.GetTime().UnscaledTime(); }

void UISystem::RegisterCanvas(Canvas& canvas) {
    for (const auto& c : m_canvases)
        if (c.Get() == &canvas) return;
    // Registration is also the moment to drop references whose canvas is gone, which keeps the
    // list from growing.
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    m_canvases.emplace_back(&canvas);
    if (RectTransform* rect = canvas.GetRectTransform()) RectChanged(*rect);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    // No walk has to be marked here: RefreshDrawCache compares the current roots with the cached
    // ones and notices the missing canvas itself.
    std::erase_if(m_canvases, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UISystem::RegisterSelectable(Selectable& selectable) {
    for (const auto& s : m_selectables)
        if (s.Get() == &selectable) return;
    std::erase_if(m_selectables, [](const Ref<Selectable>& s) { return !s; });
    m_selectables.emplace_back(&selectable);
}

void UISystem::UnregisterSelectable(Selectable& selectable) {
    std::erase_if(m_selectables, [&selectable](const Ref<Selectable>& s) { return !s || s.Get() == &selectable; });
}

// Sorted back to front by rank, then sort order. The stable sort lets canvases that tie on both
// keep their registration order, so the drawing order does not flicker between frames.
std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : m_canvases)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (RankOf(*a) != RankOf(*b)) return RankOf(*a) < RankOf(*b);
        return a->SortOrder() < b->SortOrder();
    });
    return roots;
}

// ---- invalidation ----

void UISystem::RectChanged(RectTransform& rect) {
    if (m_inLayout || rect.m_layoutQueued) return;  // what the pass itself changes is its own result
    // The flag keeps a rect from being queued twice; UpdateLayout clears it when it takes the
    // queue.
    rect.m_layoutQueued = true;
    m_pendingLayout.emplace_back(&rect);
}

void UISystem::RectMoved(const RectTransform& rect) {
    // During a layout pass a move is only noted, and UpdateLayout marks the canvas once after the
    // rebuild. Outside a pass the canvas is marked at once.
    if (m_inLayout) m_layoutMoved = true;
    else DrawChanged(rect.GetObject());
}

void UISystem::DrawChanged(const SceneObject& object) {
    const Canvas* top = nullptr;
    // Climbs all the way up and keeps the last canvas found, because walks are cached per root and
    // not per nested canvas.
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (const Canvas* c = ui_detail::Find<Canvas>(*o)) top = c;
    // Outside any canvas (a group above a canvas): every canvas may see it.
    for (DrawCache::RootCache& r : m_draw->roots)
        if (!top || r.canvas.Peek() == top) r.dirty = true;
}

// Reduces the changed rects to the smallest set of subtrees that must be rebuilt, skipping those
// that are gone or inactive.
std::vector<RectTransform*> UISystem::LayoutRoots(const std::vector<Ref<RectTransform>>& changed) const {
    std::vector<RectTransform*> roots;
    std::unordered_set<const SceneObject*> rootObjects;
    for (const auto& ref : changed) {
        RectTransform* rect = ref.Get();
        if (!rect || !rect->GetObject().ActiveInHierarchy()) continue;
        // A child's sizes feed its parent's layout group, so the group's rect is laid out instead.
        RectTransform* root = rect;
        // Climbs only while the direct parent has an active layout group. For a label in a row in
        // a column, both with layout groups, the column is rebuilt; if the column's parent has
        // none, the climb stops there.
        while (RectTransform* parent = root->ParentRect()) {
            if (!HasLayoutGroup(parent->GetObject())) break;
            root = parent;
        }
        // Several changed children of one group lead to the same root, which is added once.
        if (rootObjects.insert(&root->GetObject()).second) roots.push_back(root);
    }
    // A root inside another is laid out with it.
    std::erase_if(roots, [&rootObjects](const RectTransform* root) {
        // Runs after the loop above, when rootObjects is complete, so an outer root is found even
        // if it was added after the inner one. Any ancestor counts, not just the direct parent.
        for (const SceneObject* o = root->GetObject().Parent(); o != nullptr; o = o->Parent())
            if (rootObjects.count(o)) return true;
        return false;
    });
    return roots;
}

void UISystem::AfterLateUpdate() { UpdateLayout(); }

// One frame's pass: layout first, then the walks that read the resulting rects, then the draw list
// made from the walks. Another order would draw with the rects of the frame before.
void UISystem::UpdateLayout() {
    m_lastRedrawCount = 0;
    std::vector<Ref<RectTransform>> changed;
    // The queue is emptied and the flags cleared before any rebuild, so each rect can be queued
    // again for the next pass.
    changed.swap(m_pendingLayout);
    for (const auto& ref : changed)
        if (RectTransform* rect = ref.Get()) rect->m_layoutQueued = false;
    std::vector<RectTransform*> roots;
    // A full layout starts from every root canvas, which covers the queued rects on them too, so
    // the queue is not reduced in this case.
    if (m_layoutDirty) {
        for (Canvas* canvas : RootCanvases())
            if (RectTransform* rect = canvas->GetRectTransform()) roots.push_back(rect);
        for (DrawCache::RootCache& r : m_draw->roots) r.dirty = true;
    } else {
        roots = LayoutRoots(changed);
    }
    // What the pass itself changes is its own result, not a reason to run again; a label whose new
    // text moves nothing leaves its canvas's walk as it was.
    for (RectTransform* root : roots) {
        m_inLayout = true;
        // Reset for each root so that only canvases on which something really moved are walked
        // again.
        m_layoutMoved = false;
        LayoutRebuilder::ForceRebuild(*root);
        m_inLayout = false;
        if (m_layoutMoved) DrawChanged(root->GetObject());
    }
    m_layoutDirty = false;
    m_lastLayoutCount = static_cast<int>(roots.size());

    RefreshDrawCache();
    if (m_draw->generation != m_drawListGeneration) {  // walked again here or by a ray cast since
        // Iterates over a copy, so a selectable that registers or unregisters during RefreshState
        // cannot invalidate the loop.
        std::vector<Ref<Selectable>> selectables = m_selectables;
        for (const auto& s : selectables)
            if (Selectable* selectable = s.Get()) selectable->RefreshState();
        m_drawList = BuildDrawList();
        // Read after BuildDrawList, which refreshes the cache once more and may raise the
        // generation if RefreshState changed something.
        m_drawListGeneration = m_draw->generation;
    } else {
        // With the order unchanged only colours can differ, so they are read anew and multiplied
        // by the stored group alpha. A tint animation thus needs no walk.
        for (UiDrawItem& item : m_drawList) {
            item.color = item.graphic->DrawColor();
            item.color.a *= item.groupAlpha;
        }
    }
}

// Brings the walks and the batch order up to date and returns whether order was rebuilt. It is
// cheap to call repeatedly: with the same roots, none dirty or moved, it leaves the cache alone.
bool UISystem::RefreshDrawCache() const {
    DrawCache& cache = *m_draw;
    const std::vector<Canvas*> roots = RootCanvases();
    bool changed = roots.size() != cache.roots.size();
    // Compares position by position, so a mere reordering of the same canvases counts as a change
    // as well.
    for (std::size_t i = 0; !changed && i < roots.size(); ++i) changed = cache.roots[i].canvas.Get() != roots[i];
    if (changed) {
        std::vector<DrawCache::RootCache> next;
        for (Canvas* root : roots) {
            auto kept = std::find_if(cache.roots.begin(), cache.roots.end(),
                                     [root](const DrawCache::RootCache& r) { return r.canvas.Get() == root; });
            // Keeps the finished walk of a root that was already cached; only a new root starts
            // out dirty. Adding one canvas therefore does not cost a walk of the others.
            if (kept != cache.roots.end()) next.push_back(std::move(*kept));
            else next.push_back(DrawCache::RootCache{Ref<Canvas>(root), true, nullptr});
        }
        cache.roots = std::move(next);
    }
    int walked = 0;
    for (DrawCache::RootCache& r : cache.roots) {
        // The order of the tests matters: Moved follows raw Transform pointers that are valid only
        // while the root is clean, so dirty must be checked first.
        if (!r.dirty && r.walk && !r.walk->Moved()) continue;
        r.walk = std::make_unique<Traversal>(*r.canvas.Get());
        r.dirty = false;
        ++walked;
    }
    // Added up rather than assigned, because ray casts and BuildDrawList can refresh too.
    // UpdateLayout sets it back to zero.
    m_lastRedrawCount += walked;
    if (!changed && walked == 0) return false;
    ++cache.generation;
    cache.order.clear();
    for (std::size_t i = 0; i < cache.roots.size(); ++i) {
        for (Batch& batch : cache.roots[i].walk->batches) {
            batch.rootIndex = static_cast<int>(i);
            cache.order.push_back(&batch);
        }
    }
    // Rank outweighs sort order: an overlay canvas with order -5 is still drawn over a
    // camera-space one with order 100. On equal rank and order the root's position decides, then
    // the order in which the walk met the batches.
    std::stable_sort(cache.order.begin(), cache.order.end(), [](const Batch* a, const Batch* b) {
        if (a->rank != b->rank) return a->rank < b->rank;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        if (a->rootIndex != b->rootIndex) return a->rootIndex < b->rootIndex;
        return a->sequence < b->sequence;
    });
    return true;
}

// Flattens the sorted batches into items, back to front, with order as the index in the result.
std::vector<UiDrawItem> UISystem::BuildDrawList() const {
    RefreshDrawCache();
    std::vector<UiDrawItem> out;
    for (const Batch* batch : m_draw->order) {
        for (const Visited& v : batch->items) {
            UiDrawItem item;
            item.graphic = v.graphic;
            item.canvas = batch->canvas;
            item.rootCanvas = batch->root;
            item.localToWorld = v.localToWorld;
            item.rect = v.rect;
            item.color = v.graphic->DrawColor();
            item.color.a *= v.groups.alpha;
            item.groupAlpha = v.groups.alpha;
            if (v.clip) {
                item.clipped = true;
                item.clipRect = v.clip->bounds;
                // Nested masks shrink to their common area: x from 0 to 100 inside x from 50 to
                // 200 leaves 50 to 100. These are world bounds, so for a turned mask the clip rect
                // is larger than the mask itself.
                for (const ClipNode* c = v.clip->parent; c; c = c->parent) item.clipRect = item.clipRect.Intersect(c->bounds);
            }
            item.sortOrder = batch->sortOrder;
            item.order = static_cast<int>(out.size());
            out.push_back(item);
        }
    }
    return out;
}

// ---- ray casts ----

std::optional<UiRay> UISystem::RayFor(const Canvas& root, Vec2 screenPoint) const {
    if (root.GetRenderMode() != RenderMode::WorldSpace) {
        // Pixels in, pixels out: a ray straight into the screen from well in front of any element.
        return UiRay{Vec3(screenPoint, -1.0e5f), Vec3(0.0f, 0.0f, 1.0f)};
    }
    // A world-space canvas needs a ray from the provider. Without one it yields no ray, and
    // RaycastAll passes over its batches.
    if (m_rayProvider) return m_rayProvider(root, screenPoint);
    return std::nullopt;
}

namespace {
// Where a world ray meets the plane z = 0 of a local space; nullopt when parallel or behind.
std::optional<Vec3> HitPlane(const Mat4& localToWorld, const UiRay& ray, float& t) {
    // The origin is transformed with w = 1 and the direction with w = 0, so translation affects
    // only the origin. The direction is not normalized, which makes t valid for the world ray as
    // well.
    Mat4 toLocal = glm::inverse(localToWorld);
    Vec3 o(toLocal * Vec4(ray.origin, 1.0f));
    Vec3 d(toLocal * Vec4(ray.direction, 0.0f));
    if (std::fabs(d.z) < 1e-12f) return std::nullopt;
    // Solves o.z + t * d.z = 0. With an origin at z = -100000 and a direction of z = 1, t becomes
    // 100000; a negative t means the plane lies behind the origin.
    t = -o.z / d.z;
    if (t < 0.0f) return std::nullopt;
    return o + d * t;
}
}  // namespace

// Collects the hits front to back by running through batches and items in reverse drawing order,
// so the first hit is the topmost one. World-space hits are not sorted by distance.
std::vector<UIRaycastHit> UISystem::RaycastAll(Vec2 screenPoint) const {
    RefreshDrawCache();
    std::vector<UIRaycastHit> hits;
    for (auto it = m_draw->order.rbegin(); it != m_draw->order.rend(); ++it) {
        const Batch* batch = *it;
        if (!batch->receives) continue;
        auto ray = RayFor(*batch->root, screenPoint);
        if (!ray) continue;
        const bool screenSpace = batch->root->GetRenderMode() != RenderMode::WorldSpace;
        for (auto item = batch->items.rbegin(); item != batch->items.rend(); ++item) {
            // Cheap rejection before the matrix inverse in HitPlane. It holds only in screen
            // space, where the world x and y of an element are compared directly with the pixel
            // position.
            if (screenSpace && !item->bounds.Contains(screenPoint)) continue;
            if (!item->graphic->RaycastTarget() || !item->groups.blocksRaycasts) continue;
            float t = 0.0f;
            auto local = HitPlane(item->localToWorld, *ray, t);
            if (!local || !item->graphic->HitTest(Vec2(*local), item->rect)) continue;
            Vec3 world = ray->origin + ray->direction * t;
            bool clippedAway = false;
            // The point must lie inside every mask of the chain, each tested in its own local
            // space; the first miss ends the loop.
            for (const ClipNode* c = item->clip; c && !clippedAway; c = c->parent)
                clippedAway = !c->rect.Contains(Vec2(c->toLocal * Vec4(world, 1.0f)));
            if (clippedAway) continue;
            UIRaycastHit hit;
            hit.graphic = item->graphic;
            hit.object = &item->graphic->GetObject();
            hit.canvas = const_cast<Canvas*>(batch->canvas);
            hit.sortOrder = batch->sortOrder;
            hit.depth = item->depth;
            hit.screenPosition = screenPoint;
            hit.localPosition = Vec2(*local);
            // The screen-space ray is artificial, so its depth and distance say nothing useful and
            // are reported as zero.
            hit.worldPosition = screenSpace ? Vec3(Vec2(world), 0.0f) : world;
            hit.distance = screenSpace ? 0.0f : t;
            hit.interactable = item->groups.interactable;
            hits.push_back(hit);
        }
    }
    return hits;
}

UIRaycastHit UISystem::RaycastTop(Vec2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? UIRaycastHit() : hits.front();
}

std::optional<Vec2> UISystem::ScreenPointToLocal(const RectTransform& rect, Vec2 screenPoint) const {
    const Canvas* canvas = rect.GetCanvas();
    // A rect outside any canvas is treated like screen space and gets the same straight ray.
    std::optional<UiRay> ray = canvas ? RayFor(canvas->RootCanvas(), screenPoint)
                                      : std::optional<UiRay>(UiRay{Vec3(screenPoint, -1.0e5f), Vec3(0, 0, 1)});
    if (!ray) return std::nullopt;
    float t = 0.0f;
    auto local = HitPlane(rect.LocalToWorld(), *ray, t);
    if (!local) return std::nullopt;
    return Vec2(*local);
}

// ---- pointer events ----

namespace {

template <typename I>
bool HasHandler(const SceneObject& object) {
    // The handler interfaces are separate from Component, hence the dynamic_cast. Disabled
    // components do not count, so the search in HandlerOf goes on to the parent.
    for (const auto& c : object.Components())
        if (dynamic_cast<const I*>(c.get()) && c->IsAlive() && c->IsActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest parent with an enabled component of type I.
template <typename I>
SceneObject* HandlerOf(SceneObject* start) {
    for (SceneObject* o = start; o != nullptr; o = o->Parent())
        if (HasHandler<I>(*o)) return o;
    return nullptr;
}

// Calls every enabled I on the object; handlers may destroy anything, so each is re-checked.
template <typename I>
bool Execute(SceneObject* object, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    if (!object || !object->IsAlive()) return false;
    // Targets are gathered as Refs before the first call, because a handler may add or remove
    // components and so change the list being read.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components())
        if (dynamic_cast<I*>(c.get()) && c->IsAlive()) targets.emplace_back(c.get());
    bool handled = false;
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        (dynamic_cast<I*>(c)->*method)(data);
        handled = true;
    }
    return handled;
}

// Calls the nearest handler only; the event does not travel further up. The handler is returned as
// a Ref, since the call itself may destroy the object.
template <typename I>
Ref<SceneObject> ExecuteHierarchy(SceneObject* start, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    Ref<SceneObject> handler(HandlerOf<I>(start));
    if (handler) Execute<I>(handler.Get(), data, method);
    return handler;
}

// Nearest shared ancestor, which may be a or b itself; null if the two are in separate trees.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->Parent())
        for (SceneObject* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

// Copies the record's Refs into the raw pointers handlers see. It must run after the Refs change
// and before the next handler that should see the change.
void UISystem::Sync(PointerRecord& r) {
    r.data.pointerEnter = r.enter.Get();
    r.data.pointerPress = r.press.Get();
    r.data.rawPointerPress = r.rawPress.Get();
    r.data.pointerDrag = r.drag.Get();
}

void UISystem::ProcessPointers(const std::vector<PointerState>& pointers) {
    // Marks all records as unknown first; those still unknown after the loop belong to pointers
    // missing from this frame's input.
    for (auto& [id, record] : m_pointers) record.known = false;
    for (const PointerState& state : pointers) {
        PointerRecord& record = m_pointers[state.id];
        if (!record.seen) {
            record.seen = true;
            record.data.pointerId = state.id;
            // Starting from the current position makes the first delta zero instead of a jump.
            record.lastPosition = state.position;
        }
        ProcessPointer(record, state);
        record.known = true;
    }
    // Pointers that disappeared are released where they were last seen, then forgotten.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        if (it->second.known) {
            ++it;
            continue;
        }
        PointerState gone;
        gone.id = it->first;
        gone.position = it->second.lastPosition;
        ProcessPointer(it->second, gone);
        // Erasing also forgets the click count and last press, so the same id starts afresh if it
        // returns.
        it = m_pointers.erase(it);
    }
}

// Handles one pointer for one frame, turning its state into events by comparing it with the
// record. Enter comes before press and exit after release, so a touch without hover gets enter,
// down, up, exit in that order.
void UISystem::ProcessPointer(PointerRecord& record, const PointerState& state) {
    PointerEventData& data = record.data;
    data.position = state.position;
    data.delta = state.position - record.lastPosition;
    data.scrollDelta = state.scroll;
    data.used = false;
    std::vector<UIRaycastHit> hits = RaycastAll(state.position);
    data.pointerCurrentRaycast = hits.empty() ? UIRaycastHit() : hits.front();
    // Held as a Ref because the handlers called below may destroy the object under the pointer.
    Ref<SceneObject> current(data.pointerCurrentRaycast.object);

    const bool pressed = state.down && !record.wasDown;
    const bool released = !state.down && record.wasDown;
    if (state.down || state.hover) EnterExit(record, current.Get());
    if (pressed) Press(record, current.Get());
    else if (state.down) Move(record);
    if (released) Release(record, current.Get());
    if (!state.down && !state.hover) EnterExit(record, nullptr);
    if (state.scroll != Vec2(0.0f) && current) {
        Sync(record);
        ExecuteHierarchy<IScrollHandler>(current.Get(), data, &IScrollHandler::OnScroll);
    }
    // Updated last, since the press and release edges and the delta above are all measured against
    // the previous frame.
    record.wasDown = state.down;
    record.lastPosition = state.position;
}

// Fixes for the whole gesture which object is pressed and which would be dragged. The two are
// searched separately, so a button inside a draggable list can have the press while the list has
// the drag.
void UISystem::Press(PointerRecord& record, SceneObject* current) {
    PointerEventData& data = record.data;
    data.eligibleForClick = true;
    data.delta = Vec2(0.0f);
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressTime = Now();

    // Pressing anything but the selected widget clears the selection (a widget selects itself).
    SceneObject* selectableObject = HandlerOf<Selectable>(current);
    Selectable* pressedSelectable = selectableObject ? selectableObject->GetComponent<Selectable>() : nullptr;
    if (pressedSelectable != m_selected.Get()) SetSelected(nullptr);

    Ref<SceneObject> keep(current);
    record.rawPress.Reset(current);
    Sync(record);
    Ref<SceneObject> pressedObject = ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer down must still be remembered, as Release
    // clicks only the object stored as pressed.
    if (!pressedObject) pressedObject.Reset(HandlerOf<IPointerClickHandler>(keep.Get()));

    const double now = Now();
    // clickTime still holds the time of the previous press here, so the interval runs from press
    // to press. Three quick presses on the same object count 1, 2, 3; another object or a longer
    // pause starts again at 1.
    if (pressedObject && pressedObject.Get() == record.lastPress.Get() && now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    record.press = pressedObject;
    record.drag.Reset(HandlerOf<IDragHandler>(keep.Get()));
    Sync(record);
    if (record.drag)
        Execute<IInitializePotentialDragHandler>(record.drag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Does nothing unless Press found a drag handler. The drag begins once the pointer is far enough
// from the press position, and the dragging flag then keeps it going even if the pointer returns.
void UISystem::Move(PointerRecord& record) {
    PointerEventData& data = record.data;
    Ref<SceneObject> drag = record.drag;
    if (!drag) return;
    Sync(record);
    bool began = false;
    // Measured from the press position and not from the last frame, so slow movement adds up to
    // the threshold too.
    if (!data.dragging && glm::length(data.position - data.pressPosition) >= m_dragThreshold) {
        Execute<IBeginDragHandler>(drag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        began = true;
    }
    if (!data.dragging) return;
    // A drag takes the pointer from whatever was pressed: it gets its up now and no click.
    if (record.press.Get() != drag.Get()) {
        Ref<SceneObject> press = record.press;
        // Cleared before the call so that Release does not send a second up. The event data still
        // names the pressed object during the handler, because Sync follows afterwards.
        record.press.Reset();
        record.rawPress.Reset();
        data.eligibleForClick = false;
        Execute<IPointerUpHandler>(press.Get(), data, &IPointerUpHandler::OnPointerUp);
        Sync(record);
    }
    // The frame that begins the drag sends OnDrag right after OnBeginDrag; later frames send it
    // only when the pointer moved.
    if (began || data.delta != Vec2(0.0f)) Execute<IDragHandler>(drag.Get(), data, &IDragHandler::OnDrag);
}

// Sends up, then click, then end of drag, and clears the gesture only afterwards, so all three
// handlers still see the press and drag objects.
void UISystem::Release(PointerRecord& record, SceneObject* current) {
    PointerEventData& data = record.data;
    Ref<SceneObject> press = record.press;
    Ref<SceneObject> drag = record.drag;
    Ref<SceneObject> keep(current);
    Sync(record);
    Execute<IPointerUpHandler>(press.Get(), data, &IPointerUpHandler::OnPointerUp);
    SceneObject* clickHandler = HandlerOf<IPointerClickHandler>(keep.Get());
    // A click needs the release over the same handler that was pressed. Pressing one button and
    // releasing over another sends the first its up but clicks neither.
    if (press && press.Get() == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(press.Get(), data, &IPointerClickHandler::OnPointerClick);
    if (drag && data.dragging) Execute<IEndDragHandler>(drag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.eligibleForClick = false;
    data.dragging = false;
    // Kept for counting clicks in Press. If a drag took the press away this is null, and the next
    // press counts as 1.
    record.lastPress = press;
    record.press.Reset();
    record.rawPress.Reset();
    record.drag.Reset();
    Sync(record);
}

// Moves the hover from the old object to the new one. Ancestors count as hovered too, so only the
// part of the two chains that differs gets events, exits before enters.
void UISystem::EnterExit(PointerRecord& record, SceneObject* newEnter) {
    PointerEventData& data = record.data;
    SceneObject* oldEnter = record.enter.Get();
    Ref<SceneObject> target(newEnter);
    auto enterChain = [&](SceneObject* stop) {
        record.enter = target;
        Sync(record);
        std::vector<Ref<SceneObject>> entering;
        // Collects from the object upwards, excluding stop, before any handler runs, since
        // handlers may change the hierarchy.
        for (SceneObject* o = target.Get(); o && o != stop; o = o->Parent()) entering.emplace_back(o);
        for (const auto& e : entering) {
            record.hovered.push_back(e);
            Execute<IPointerEnterHandler>(e.Get(), data, &IPointerEnterHandler::OnPointerEnter);
        }
    };
    if (!newEnter || !oldEnter) {
        // Nothing in common: every hovered object is left, then the new chain entered.
        std::vector<Ref<SceneObject>> left = std::move(record.hovered);
        record.hovered.clear();
        // The record is brought up to date before the exits are sent, so handlers no longer find
        // the old object as entered.
        record.enter.Reset();
        Sync(record);
        for (const auto& h : left) Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
        if (target) enterChain(nullptr);
        return;
    }
    if (newEnter == oldEnter) return;
    // Moving from C to D, both children of B, gives B as common: C gets an exit, D an enter, and B
    // and everything above it get nothing.
    SceneObject* common = CommonRoot(oldEnter, newEnter);
    std::vector<Ref<SceneObject>> leaving;
    for (SceneObject* o = oldEnter; o && o != common; o = o->Parent()) leaving.emplace_back(o);
    // Takes the left objects, and any that no longer exist, out of hovered before their exit
    // handlers run.
    std::erase_if(record.hovered, [&leaving](const Ref<SceneObject>& h) {
        return !h || std::any_of(leaving.begin(), leaving.end(), [&h](const Ref<SceneObject>& l) { return l == h; });
    });
    record.enter = target;
    Sync(record);
    for (const auto& l : leaving) Execute<IPointerExitHandler>(l.Get(), data, &IPointerExitHandler::OnPointerExit);
    enterChain(common);
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // Answers from the ray cast of the last ProcessPointers call instead of casting again, so it
    // can lag behind changes made since. An unknown id gives false.
    return it != m_pointers.end() && it->second.data.pointerCurrentRaycast.object != nullptr;
}

bool UISystem::IsPointerOverUI() const {
    for (const auto& [id, record] : m_pointers)
        if (record.data.pointerCurrentRaycast.object) return true;
    return false;
}

// The result points into the pointer's record, which ProcessPointers erases once the id
// disappears, so callers should not keep it across frames.
const PointerEventData* UISystem::Pointer(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

void UISystem::SetSelected(Selectable* selectable) {
    Selectable* old = m_selected.Get();
    if (old == selectable) return;
    // Stored before the two refreshes, so both the old and the new selectable work out their state
    // from the new selection.
    m_selected.Reset(selectable);
    if (old) old->RefreshState();
    if (selectable) selectable->RefreshState();
}

}  // namespace engine
