/*
 * Runs the life cycle of scene objects and their components and advances the game one frame at a
 * time. Placing or re-activating a tree first updates its active flags and collects the affected
 * components, then runs the sleep hooks followed by the wake hooks. Enabled components pass
 * through a start queue before joining the per-hook lists that the frame loop walks. Destruction
 * has two halves, a teardown that runs hooks and ends lives, and an unlinking that moves ownership
 * into graveyards. Those are emptied once the frame's hooks are over, so raw pointers held by
 * running code stay valid until then.
 */
#include "engine/core/World.h"

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {
// Head of a chain of live worlds linked through m_previousCurrent. Restoring it on destruction
// relies on the newest world being destroyed first.
World* g_current = nullptr;
}

// The scheduler takes m_time in the initialiser list, which works because m_time is declared ahead
// of m_routines in the class. The persistent scene gets handle 0, while m_nextSceneHandle starts
// at 1 for the scenes made later.
World::World()
    : m_routines(std::make_unique<RoutineScheduler>(m_time)), m_tweens(std::make_unique<TweenManager>()) {
    m_previousCurrent = g_current;
    g_current = this;
    TweenManager::SetCurrent(m_tweens.get());
    m_routines->BindClock();
    auto persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0);
    persistent->m_persistent = true;
    persistent->m_loaded = true;
    m_persistent = persistent.get();
    m_scenes.push_back(std::move(persistent));
    m_sceneView.push_back(m_persistent);
}

World::~World() {
    // Tear every scene down with its hooks, the persistent one last, then free everything.
    for (auto it = m_sceneView.rbegin(); it != m_sceneView.rend(); ++it) {
        DestroyRoots(**it);
    }
    // Runs after the hooks, which may themselves have started routines. The systems go last, so
    // they still exist while objects and components are being freed.
    m_routines->StopEverything();
    m_objectGraveyard.clear();
    m_componentGraveyard.clear();
    m_scenes.clear();
    m_systems.clear();
    if (TweenManager::Current() == m_tweens.get()) TweenManager::SetCurrent(nullptr);
    if (g_current == this) g_current = m_previousCurrent;
}

World& World::Current() {
    if (!g_current) {
        // Our own bug, never content's: every object lives in a world.
        log::Error("World::Current() called with no world alive");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(*this, name, m_nextSceneHandle++);
    Scene& ref = *scene;
    m_scenes.push_back(std::move(scene));
    m_sceneView.push_back(&ref);
    // The first scene created becomes active by itself; later ones need SetActiveScene. The
    // persistent scene is not made active here, since the constructor adds it directly.
    if (!m_active) m_active = &ref;
    return ref;
}

// Returns the first match in view order, so with duplicate names the older scene wins. The
// persistent scene is searched too.
Scene* World::FindScene(std::string_view name) const {
    for (Scene* s : m_sceneView)
        if (s->Name() == name) return s;
    return nullptr;
}

void World::SetActiveScene(Scene& scene) { m_active = &scene; }

void World::MarkSceneLoaded(Scene& scene) { scene.m_loaded = true; }

void World::UnloadScene(Scene& scene) {
    if (scene.IsPersistent()) return;
    // Systems are told before any object is torn down, so they can still look through the scene's
    // contents to release what they hold.
    for (auto& entry : m_systems) entry.system->OnSceneUnloading(scene);
    DestroyRoots(scene);
    scene.m_loaded = false;
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&scene](auto& s) { return s.get() == &scene; });
    m_sceneView.erase(std::find(m_sceneView.begin(), m_sceneView.end(), &scene));
    // A size above 1 means that something besides the persistent scene is left, and the newest
    // such scene takes over. With just the persistent scene left, the active scene becomes null
    // and Place falls back to the persistent one.
    if (m_active == &scene) m_active = m_sceneView.size() > 1 ? m_sceneView.back() : nullptr;
    if (it != m_scenes.end()) {
        // The Scene outlives this call because the unload may come from a hook of one of its own
        // objects. ProcessDestroyQueue frees it.
        m_sceneGraveyard.push_back(std::move(*it));
        m_scenes.erase(it);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(const std::string& name, SceneObject* parent, Scene* scene) {
    return Place(std::make_unique<SceneObject>(name), parent, scene);
}

// A given parent decides the scene as well, and the `scene` argument is then ignored. The tree is
// fully linked before activation is worked out, because that reads the parent's active flag and
// the object's scene.
SceneObject& World::Place(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
    SceneObject& ref = *object;
    if (parent) {
        object->m_parent = parent;
        parent->m_children.push_back(std::move(object));
        parent->ChildrenChanged();
        ref.SetSceneRecursive(parent->m_scene);
    } else {
        // Order of choice: the scene asked for, then the active scene, then the persistent one, so
        // a root has somewhere to go even before any scene is created.
        Scene* target = scene ? scene : (m_active ? m_active : m_persistent);
        target->AddRoot(std::move(object));
        ref.SetSceneRecursive(target);
    }
    ref.m_transform.MarkDirty();
    if (m_batchDepth > 0) m_batchRoots.emplace_back(&ref);
    else RefreshActivation(ref);
    return ref;
}

void World::BeginBatch() { ++m_batchDepth; }

// Just the outermost close does the work: at depth 2 the count drops to 1 and the call returns. A
// close with no open batch is ignored.
void World::EndBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    std::vector<Ref<Component>> waking;
    std::vector<Ref<Component>> sleeping;
    std::vector<SceneObject*> deactivated;
    // The list is taken over before any hook runs. With the depth already back at 0, hooks that
    // place objects act at once, and a hook that opens its own batch fills a fresh list.
    auto roots = std::move(m_batchRoots);
    m_batchRoots.clear();
    for (auto& root : roots) {
        SceneObject* o = root.Get();
        if (!o) continue;
        bool parentActive = o->m_parent ? o->m_parent->m_activeInHierarchy : true;
        // The same root may be recorded several times, for instance once on placement and again
        // for each component attached. Repeats are harmless because RunWake checks the flags of a
        // component before calling its hooks.
        CollectActivation(*o, parentActive, waking, sleeping, deactivated);
    }
    // Deactivations made inside the batch (a scene unloaded by a Single load) settle like any other.
    RunSleep(sleeping, deactivated);
    RunWake(waking);
}

// Recomputes the active state of a tree after a change at its top. Inside a batch it just records
// the object, and EndBatch does the same work later.
void World::RefreshActivation(SceneObject& object) {
    if (m_batchDepth > 0) {
        m_batchRoots.emplace_back(&object);
        return;
    }
    std::vector<Ref<Component>> waking;
    std::vector<Ref<Component>> sleeping;
    std::vector<SceneObject*> deactivated;
    // A root counts as having an active parent only when it belongs to a scene, so a detached tree
    // does not wake.
    bool parentActive = object.m_parent ? object.m_parent->m_activeInHierarchy : object.m_scene != nullptr;
    CollectActivation(object, parentActive, waking, sleeping, deactivated);
    RunSleep(sleeping, deactivated);
    RunWake(waking);
}

// Routines stop for all components of a deactivated object, even disabled ones. Merely disabling a
// component goes through ExitEnabled and leaves its routines alone. The enabled state is checked
// again in the second loop because an earlier OnDisable may have destroyed or re-activated a later
// entry.
void World::RunSleep(std::vector<Ref<Component>>& sleeping, std::vector<SceneObject*>& deactivated) {
    for (SceneObject* o : deactivated)
        for (auto& c : o->m_components) m_routines->StopAll(c.get());
    for (auto& ref : sleeping)
        if (Component* c = ref.Get(); c && c->m_enabledCalled && !c->IsActiveAndEnabled()) ExitEnabled(*c);
}

// Updates flags and gathers components without running any hook, so the hooks later see the whole
// tree in its final state. Parents are visited before children, which sets the order of Awake and
// OnEnable.
void World::CollectActivation(SceneObject& object, bool parentActive, std::vector<Ref<Component>>& waking,
                              std::vector<Ref<Component>>& sleeping, std::vector<SceneObject*>& deactivated) {
    const bool nowActive = parentActive && object.m_activeSelf && !object.m_destroyRequested;
    // An object that was and stays inactive ends the walk, since nothing below it can be active.
    // One that stays active is still descended into, because a new child or component may hang
    // beneath it.
    if (nowActive == object.m_activeInHierarchy) {
        // Unchanged here; newly placed children below may still need waking.
        if (!nowActive) return;
        bool anyAsleep = false;
        for (auto& c : object.m_components)
            if (!c->m_awoken) anyAsleep = true;
        if (anyAsleep)
            for (auto& c : object.m_components) waking.emplace_back(c.get());
        for (auto& child : object.m_children) CollectActivation(*child, true, waking, sleeping, deactivated);
        return;
    }
    object.m_activeInHierarchy = nowActive;
    if (nowActive) {
        for (auto& c : object.m_components) waking.emplace_back(c.get());
    } else {
        deactivated.push_back(&object);
        // Components whose OnEnable never ran are left out, which keeps OnDisable paired with
        // OnEnable.
        for (auto& c : object.m_components)
            if (c->m_enabledCalled) sleeping.emplace_back(c.get());
    }
    for (auto& child : object.m_children) CollectActivation(*child, nowActive, waking, sleeping, deactivated);
}

// Two passes, so that every Awake due in this group comes before the group's first OnEnable.
// Conditions are read again at each entry, as an earlier hook may have destroyed or deactivated
// it. Awake needs an active object but not an enabled component.
void World::RunWake(std::vector<Ref<Component>>& waking) {
    for (auto& ref : waking) {
        Component* c = ref.Get();
        if (!c || c->m_awoken || c->m_destroyed || !c->m_object->m_activeInHierarchy) continue;
        // Set before the call, so that activation changes made inside Awake cannot wake the
        // component twice.
        c->m_awoken = true;
        c->Awake();
    }
    for (auto& ref : waking) {
        Component* c = ref.Get();
        if (!c || !c->m_awoken || c->m_enabledCalled || !c->IsActiveAndEnabled()) continue;
        EnterEnabled(*c);
    }
}

void World::OnAttached(Component& component) {
    if (m_batchDepth > 0) {
        m_batchRoots.emplace_back(component.m_object);
        return;
    }
    if (!component.m_object->m_activeInHierarchy) return;
    Ref<Component> ref(&component);
    component.m_awoken = true;
    component.Awake();
    // Awake may have destroyed the component, which the reference detects, or toggled its enabled
    // flag, in which case OnEnable may have run already.
    if (ref && component.IsActiveAndEnabled() && !component.m_enabledCalled) EnterEnabled(component);
}

// Before Awake a change of the flag needs no action, because the wake pass reads the current
// value.
void World::OnComponentEnabledChanged(Component& component) {
    if (!component.m_awoken) return;
    if (component.IsActiveAndEnabled() && !component.m_enabledCalled) EnterEnabled(component);
    else if (!component.IsActiveAndEnabled() && component.m_enabledCalled) ExitEnabled(component);
}

// A component not yet started waits in the start queue and receives no update hooks until Start
// has run; one that started earlier rejoins the lists at once. Enabling, disabling and enabling
// again before the queue is processed leaves one entry, thanks to m_queuedForStart.
void World::EnterEnabled(Component& component) {
    component.m_enabledCalled = true;
    if (component.m_started) AddToLists(component);
    else if (!component.m_queuedForStart) {
        component.m_queuedForStart = true;
        m_startQueue.emplace_back(&component);
    }
    component.OnEnable();
}

// Leaves any start-queue entry in place; ProcessStarts skips it if the component is still disabled
// by then.
void World::ExitEnabled(Component& component) {
    component.m_enabledCalled = false;
    RemoveFromLists(component);
    component.OnDisable();
}

void World::ProcessStarts() {
    // Starts may enable further components; those start in this same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i].Get();
        if (!c) continue;
        // Cleared even when the component is skipped as disabled, so that its next enabling can
        // queue it again.
        c->m_queuedForStart = false;
        if (c->m_started || !c->IsActiveAndEnabled()) continue;
        c->m_started = true;
        Ref<Component> ref(c);
        c->Start();
        // Start may have destroyed or disabled its own component. If it disabled and re-enabled
        // itself, EnterEnabled has already listed it, and the slot check in AddToLists prevents a
        // second entry.
        if (ref && c->IsActiveAndEnabled() && c->m_enabledCalled) AddToLists(*c);
    }
    m_startQueue.clear();
}

void World::AddToLists(Component& component) {
    const std::uint64_t flags = component.m_hookFlags;
    // The order must match the List enum, since the index here selects both m_lists and
    // m_listSlot.
    const std::uint64_t bits[3] = {Component::kHasUpdate, Component::kHasLateUpdate, Component::kHasFixedUpdate};
    for (int list = 0; list < 3; ++list) {
        if (!(flags & bits[list]) || component.m_listSlot[list] >= 0) continue;
        component.m_listSlot[list] = static_cast<std::int32_t>(m_lists[list].size());
        m_lists[list].push_back(&component);
    }
}

// Blanks the slot instead of erasing it, so that indices stay valid for a RunList pass in
// progress. m_listSlot gives the position without a search, and -1 means not listed.
void World::RemoveFromLists(Component& component) {
    for (int list = 0; list < 3; ++list) {
        std::int32_t slot = component.m_listSlot[list];
        if (slot < 0) continue;
        m_lists[list][static_cast<std::size_t>(slot)] = nullptr;
        component.m_listSlot[list] = -1;
        m_listHoles[list] = true;
    }
    if (m_iterating == 0) CompactLists();
}

// Closes the holes while keeping the order, and rewrites the stored slots to match. From [A, null,
// C], C moves from index 2 to 1 and its slot becomes 1.
void World::CompactLists() {
    for (int list = 0; list < 3; ++list) {
        if (!m_listHoles[list]) continue;
        auto& items = m_lists[list];
        std::size_t out = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i]) continue;
            items[i]->m_listSlot[list] = static_cast<std::int32_t>(out);
            items[out++] = items[i];
        }
        items.resize(out);
        m_listHoles[list] = false;
    }
}

void World::RunList(List list) {
    // A counter rather than a flag, so that compaction waits for the outermost pass if passes ever
    // nest.
    ++m_iterating;
    auto& items = m_lists[list];
    const std::size_t count = items.size();  // components added during the pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c) continue;
        switch (list) {
            case kUpdate: c->Update(); break;
            case kLateUpdate: c->LateUpdate(); break;
            case kFixedUpdate: c->FixedUpdate(); break;
        }
    }
    if (--m_iterating == 0) CompactLists();
}

// Blanked slots are counted too until the list is compacted, so a call made during a pass can read
// high.
std::size_t World::UpdatingComponentCount() const { return m_lists[kUpdate].size(); }

// ---------------------------------------------------------------- destruction

void World::Destroy(SceneObject& object, float delaySeconds) {
    if (!object.IsAlive()) return;
    if (delaySeconds <= 0.0f) object.m_destroyRequested = true;
    // Negative delays count as zero. With the clock at 10, a delay of 2.5 stores 12.5, and the
    // object goes at the end of the first frame whose time has reached that.
    m_destroyQueue.push_back({Ref<SceneObject>(&object), {}, m_time.TimeSinceStart() + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    m_destroyQueue.push_back({{}, Ref<Component>(&component), m_time.TimeSinceStart()});
}

// Safe to re-enter: m_destroyed is set before OnDestroy, so a nested call returns at once. The
// reference is checked after OnDisable because that hook may have finished the teardown itself.
// OnDestroy is skipped for a component that was never awoken.
void World::TearDownComponent(Component& c) {
    if (c.m_destroyed) return;
    Ref<Component> ref(&c);
    if (c.m_enabledCalled) ExitEnabled(c);
    if (!ref) return;
    m_routines->StopAll(&c);
    c.m_destroyed = true;
    // Repeats the removal in ExitEnabled in case OnDisable enabled the component again.
    RemoveFromLists(c);
    if (c.m_awoken) c.OnDestroy();
    c.m_listeners.Clear();
    c.EndLife();
}

// Runs the hooks and ends the lives, but leaves the object in its parent's or scene's list. The
// caller must unlink it afterwards and hand its memory to the graveyard.
void World::TearDown(SceneObject& object) {
    // Disable hooks first over the whole tree, then destroy hooks, as a deactivation would order them.
    std::vector<SceneObject*> tree;
    object.ForEachInHierarchy([&tree](SceneObject& o) { tree.push_back(&o); });
    std::vector<Ref<Component>> components;
    for (SceneObject* o : tree) {
        o->m_destroyRequested = true;
        for (auto& c : o->m_components) components.emplace_back(c.get());
    }
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->m_enabledCalled) ExitEnabled(*c);
    for (auto& ref : components)
        if (Component* c = ref.Get()) TearDownComponent(*c);
    // Objects end after all the component hooks, so an OnDestroy can still reach any object of the
    // tree being torn down.
    for (SceneObject* o : tree) {
        o->m_activeInHierarchy = false;
        o->EndLife();
    }
}

void World::DestroyImmediate(SceneObject& object) {
    if (!object.IsAlive()) return;
    Ref<SceneObject> ref(&object);
    TearDown(object);
    // Detach and keep the memory until the end of the frame: a hook on the stack may still run.
    std::unique_ptr<SceneObject> owned;
    if (object.m_parent) {
        // From the back: the last child is the one most often removed.
        auto& siblings = object.m_parent->m_children;
        auto it = std::find_if(siblings.rbegin(), siblings.rend(), [&object](auto& p) { return p.get() == &object; });
        if (it != siblings.rend()) {
            owned = std::move(*it);
            // Converts the reverse iterator to the forward one for the same element. With three
            // siblings and a match on the last, std::next(it).base() is begin + 2.
            siblings.erase(std::next(it).base());
        }
        object.m_parent->ChildrenChanged();
    } else if (object.m_scene) {
        owned = object.m_scene->TakeRoot(object);
    }
    if (owned) {
        owned->m_parent = nullptr;
        m_objectGraveyard.push_back(std::move(owned));
    }
}

void World::DestroyRoots(Scene& scene) {
    // Last first, so each removal is at the back of the list.
    while (!scene.m_roots.empty()) {
        SceneObject& last = *scene.m_roots.back();
        if (last.IsAlive()) {
            DestroyImmediate(last);
            continue;
        }
        // Torn down already and waiting for its sweep (a destroy hook unloading the scene).
        m_objectGraveyard.push_back(std::move(scene.m_roots.back()));
        scene.m_roots.pop_back();
        scene.RootsChanged();
    }
}

// Works from a snapshot of references, since hooks may add, remove or move children. A child moved
// to another parent meanwhile is spared, and one added by a hook is still alive, so the sweep
// keeps it.
void World::DestroyChildren(SceneObject& parent) {
    std::vector<Ref<SceneObject>> children(parent.m_children.size());
    for (std::size_t i = 0; i < children.size(); ++i) children[i].Reset(parent.m_children[i].get());
    for (auto& ref : children)
        if (SceneObject* child = ref.Get(); child && child->m_parent == &parent) TearDown(*child);
    SweepDestroyed(parent.m_children);
    parent.ChildrenChanged();
}

// Shifts survivors forward in order: from [A, dead, C], C moves to index 1, kept ends at 2 and the
// resize drops the emptied tail.
void World::SweepDestroyed(std::vector<std::unique_ptr<SceneObject>>& list) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->IsAlive()) {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        } else {
            list[i]->m_parent = nullptr;
            m_objectGraveyard.push_back(std::move(list[i]));
        }
    }
    list.resize(kept);
}

void World::DestroyImmediate(Component& component) {
    if (!component.IsAlive()) return;
    TearDownComponent(component);
    SceneObject* owner = component.m_object;
    auto& list = owner->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&component](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        m_componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

// Takes the whole tree along even when given a child. A tree without a scene, or one already
// persistent, is left as it is. No hooks run, as the active state does not change.
void World::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = object.Root();
    if (root->m_scene == m_persistent || !root->m_scene) return;
    auto owned = root->m_scene->TakeRoot(*root);
    if (!owned) return;
    m_persistent->AddRoot(std::move(owned));
    root->SetSceneRecursive(m_persistent);
}

void World::ProcessDestroyQueue() {
    if (!m_destroyQueue.empty()) {
        const double now = m_time.TimeSinceStart();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        // The small tolerance keeps rounding in the stored time from pushing an entry to the next
        // frame.
        for (auto& entry : m_destroyQueue) (entry.at <= now + 1e-9 ? due : later).push_back(std::move(entry));
        // Replaced before any teardown, so a Destroy called from these hooks lands in the new
        // queue and is handled next frame rather than changing the list being walked.
        m_destroyQueue = std::move(later);
        // Every due object is torn down first and their lists swept once after, so destroying many
        // siblings costs one pass over their parent's list rather than one per sibling.
        std::vector<Ref<SceneObject>> torn;
        for (auto& entry : due) {
            // An object queued twice, or already torn down along with its parent, yields null here
            // and is passed over.
            if (SceneObject* o = entry.object.Get()) {
                TearDown(*o);
                torn.push_back(std::move(entry.object));
            }
            if (Component* c = entry.component.Get()) DestroyImmediate(*c);
        }
        std::vector<SceneObject*> parents;
        std::vector<Scene*> scenes;
        for (auto& ref : torn) {
            SceneObject* o = ref.Peek();  // dead, but its memory is held by its list until swept
            if (o->m_parent) parents.push_back(o->m_parent);
            else if (o->m_scene) scenes.push_back(o->m_scene);
        }
        // Owners were gathered before sweeping because the sweep clears m_parent. Removing
        // duplicates means 100 dead siblings cause one sweep of their shared parent.
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        std::sort(scenes.begin(), scenes.end());
        scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
        for (SceneObject* parent : parents) {
            SweepDestroyed(parent->m_children);
            parent->ChildrenChanged();
        }
        for (Scene* scene : scenes) {
            SweepDestroyed(scene->m_roots);
            scene->RootsChanged();
        }
    }
    // Memory is freed only when no update pass is on the stack, since a hook's own object could be
    // among the dead.
    if (m_iterating == 0) {
        m_componentGraveyard.clear();
        m_objectGraveyard.clear();
        m_sceneGraveyard.clear();
    }
}

// ---------------------------------------------------------------- finding

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (Scene* scene : m_sceneView) {
        SceneObject* found = nullptr;
        // The walk has no early exit, so the check on `found` is what keeps the first match.
        // Inactive objects are ignored.
        scene->ForEachObject([&](SceneObject& o) {
            if (!found && o.ActiveInHierarchy() && o.CompareTag(tag)) found = &o;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (Scene* scene : m_sceneView)
        scene->ForEachObject([&](SceneObject& o) {
            if (o.ActiveInHierarchy() && o.CompareTag(tag)) out.push_back(&o);
        });
    return out;
}

SceneObject* World::FindByName(std::string_view name) const {
    for (Scene* scene : m_sceneView) {
        SceneObject* found = nullptr;
        scene->ForEachObject([&](SceneObject& o) {
            if (!found && o.ActiveInHierarchy() && o.Name() == name) found = &o;
        });
        if (found) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- frame

void World::Frame(double realDeltaSeconds) {
    m_time.BeginFrame(realDeltaSeconds);
    // Another world may have installed its own tween manager and clock since the last frame, so
    // both are set again.
    TweenManager::SetCurrent(m_tweens.get());
    m_routines->BindClock();
    for (auto& entry : m_systems) entry.system->BeforeFrame();

    while (m_time.FixedStepDue()) {
        m_time.BeginFixedStep();
        // Repeated for every step, so that a component enabled during one step is started before
        // the next step's FixedUpdate.
        ProcessStarts();
        RunList(kFixedUpdate);
        for (auto& entry : m_systems) entry.system->FixedStep(m_time.FixedDeltaTime());
        m_routines->Tick(RoutineStage::PhysicsStep);
        m_time.EndFixedStep();
    }

    // Needed again because a frame may have no physics step due, and the last step may have
    // enabled new components. A component first enabled during Update waits for the next frame's
    // start pass, so it gets no LateUpdate in this one.
    ProcessStarts();
    RunList(kUpdate);
    m_routines->Tick(RoutineStage::Update);
    m_tweens->Update(m_time.DeltaTime(), m_time.UnscaledDeltaTime());
    for (auto& entry : m_systems) entry.system->AfterUpdate();
    RunList(kLateUpdate);
    for (auto& entry : m_systems) entry.system->AfterLateUpdate();
    for (auto& entry : m_systems) entry.system->Render();
    m_routines->Tick(RoutineStage::EndOfFrame);
    // Comes after rendering and the end-of-frame routines, which can therefore still use objects
    // destroyed during this frame.
    ProcessDestroyQueue();
    for (auto& entry : m_systems) entry.system->EndFrame();
}

// Collects references first, so that a hook may destroy or create objects without upsetting the
// walk. Disabled and inactive components are told as well, provided that Awake has run.
void World::Quit() {
    std::vector<Ref<Component>> all;
    for (Scene* scene : m_sceneView)
        scene->ForEachObject([&all](SceneObject& o) {
            for (auto& c : o.m_components) all.emplace_back(c.get());
        });
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->m_awoken) c->OnApplicationQuit();
}

}  // namespace engine
