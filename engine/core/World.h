#pragma once
// World: the one running game. Owns the scenes and their objects, the clocks, the routine scheduler, the
// tween manager and the world systems, and runs the frame:
//
//   BeginFrame(time) → systems.BeforeFrame (input)
//   → while a physics step is due: Start queue, FixedUpdate hooks, systems.FixedStep (physics, contacts,
//     crowd), physics-step routines
//   → Start queue → Update hooks → routines → tweens → systems.AfterUpdate
//   → LateUpdate hooks → systems.AfterLateUpdate (animation, cameras) → systems.Render
//   → end-of-frame routines → deferred destroys → systems.EndFrame
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class TweenManager;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process (the last one constructed that is still alive).
    static World& Current();
    static World* CurrentOrNull();

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    RoutineScheduler& Routines() { return *m_routines; }
    TweenManager& Tweens() { return *m_tweens; }

    // ---- scenes ----
    Scene& CreateScene(const std::string& name);
    Scene* FindScene(std::string_view name) const;
    const std::vector<Scene*>& Scenes() const { return m_sceneView; }  // loaded scenes, persistent first
    Scene& PersistentScene() { return *m_persistent; }
    Scene* ActiveScene() const { return m_active; }
    void SetActiveScene(Scene& scene);
    // Destroys every object of the scene at once (OnDisable, OnDestroy) and removes it.
    void UnloadScene(Scene& scene);
    void MarkSceneLoaded(Scene& scene);

    // ---- objects ----
    // Creates an object at the root of `scene` (default: the active scene) or under `parent`; its
    // components' hooks run as they are added.
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Places a detached object tree (built by a loader) into the world. Hooks run when the batch ends,
    // or at once when no batch is open.
    SceneObject& Place(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
    // Content loading opens a batch: every Awake of the batch runs in creation order when it closes, then
    // every OnEnable.
    void BeginBatch();
    void EndBatch();

    // Deferred: the object lives until the end of the frame.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // At once: hooks run now; memory is freed at the end of the frame.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Every child of `parent` at once, in one pass (SceneObject::DestroyChildren).
    void DestroyChildren(SceneObject& parent);
    // Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(SceneObject& object);

    // ---- finding ----
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* FindByName(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* scene : m_sceneView)
            for (SceneObject* root : scene->RootObjects())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* scene : m_sceneView)
            for (SceneObject* root : scene->RootObjects()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }

    // ---- systems ----
    template <typename S, typename... A>
    S& AddSystem(A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *system;
        m_systems.push_back({std::type_index(typeid(S)), std::move(system)});
        return ref;
    }
    template <typename S>
    S* GetSystem() const {
        for (const auto& entry : m_systems)
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.system.get());
        for (const auto& entry : m_systems)
            if (auto* s = dynamic_cast<S*>(entry.system.get())) return s;
        return nullptr;
    }

    // ---- running ----
    void Frame(double realDeltaSeconds);
    // Calls OnApplicationQuit on every live component.
    void Quit();
    std::size_t UpdatingComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    enum List { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

    // hooks
    void OnAttached(Component& component);
    void RefreshActivation(SceneObject& object);
    void CollectActivation(SceneObject& object, bool parentActive, std::vector<Ref<Component>>& waking,
                           std::vector<Ref<Component>>& sleeping, std::vector<SceneObject*>& deactivated);
    void RunSleep(std::vector<Ref<Component>>& sleeping, std::vector<SceneObject*>& deactivated);
    void RunWake(std::vector<Ref<Component>>& waking);
    void EnterEnabled(Component& component);
    void ExitEnabled(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void ProcessStarts();
    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void CompactLists();
    void RunList(List list);

    // destruction
    void TearDown(SceneObject& object);
    void TearDownComponent(Component& component);
    void ProcessDestroyQueue();
    // Moves the torn-down members of the list to the graveyard in one pass.
    void SweepDestroyed(std::vector<std::unique_ptr<SceneObject>>& list);
    void DestroyRoots(Scene& scene);

    Time m_time;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<TweenManager> m_tweens;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<Scene*> m_sceneView;
    Scene* m_persistent = nullptr;
    Scene* m_active = nullptr;
    int m_nextSceneHandle = 1;
    std::vector<SystemEntry> m_systems;

    std::vector<Component*> m_lists[3];
    bool m_listHoles[3] = {false, false, false};
    int m_iterating = 0;
    std::vector<Ref<Component>> m_startQueue;

    int m_batchDepth = 0;
    std::vector<Ref<SceneObject>> m_batchRoots;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> m_destroyQueue;
    std::vector<std::unique_ptr<SceneObject>> m_objectGraveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    std::vector<std::unique_ptr<Scene>> m_sceneGraveyard;

    World* m_previousCurrent = nullptr;
};

// Shorthands for the current world's services.
inline Time& GameTime() { return World::Current().GetTime(); }

}  // namespace engine
