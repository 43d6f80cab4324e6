#pragma once
// Component: a behaviour attached to a scene object. The engine calls its hooks:
//   Awake       once, when the object is first active (scene load: file order, parents first)
//   OnEnable    each time it becomes active and enabled (after every Awake of the same load)
//   Start       once, before its first Update, in the first frame it is active and enabled
//   Update, LateUpdate every frame; FixedUpdate every physics step
//   OnDisable   when it stops being active and enabled (its routines stop here)
//   OnDestroy   once, when destroyed, if it was ever awake
// plus contact hooks, which the physics module calls.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/RoutineScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
namespace detail {
struct DelayedInvokes;
}

class Component : public Object {
    DORVANE_OBJECT(Component, Object)

public:
    Component();
    ~Component() override;

    SceneObject& GetObject() const { return *m_object; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // ---- lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The object moved to another parent or sibling place (activation hooks cover the rest): layouts
    // that depend on the order of children hear about it here.
    virtual void OnHierarchyPlaceChanged(SceneObject* /*previousParent*/) {}

    // ---- contact hooks (dispatched by the physics world after each step) ----
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // ---- routines: owned by this component, stopped when it deactivates or dies ----
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId& id);
    void StopAllRoutines();

    // ---- delayed calls by name: they die with this component (not with a kill of every tween) ----
    // Runs `call` after `seconds` of scaled time. Several pending calls may share a name.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    // Runs the method registered under `name` with Invokable; false (logged) when there is none.
    bool Invoke(const std::string& name, float seconds);
    void Invokable(std::string name, std::function<void()> method);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    void CancelInvoke(const std::string& name);
    void CancelInvoke();

    // ---- subscriptions that end with this component ----
    template <typename... A, typename F>
    void Listen(EventSink<A...>& event, F&& handler) {
        m_listeners.Add(event.Subscribe(std::forward<F>(handler)));
    }
    void StopListening() { m_listeners.Clear(); }

    // ---- lookups on the owning object ----
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Which hooks a type overrides; the world keeps only those in its per-frame lists.
    enum HookFlags : std::uint64_t { kHasUpdate = 1, kHasLateUpdate = 2, kHasFixedUpdate = 4 };
    bool Awoken() const { return m_awoken; }
    bool Started() const { return m_started; }
    // Set from the start of its teardown, so OnDestroy and the contact exits the teardown sends see it.
    bool IsBeingDestroyed() const { return m_destroyed; }

private:
    friend class SceneObject;
    friend class World;

    detail::DelayedInvokes& Invokes();

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool m_destroyed = false;
    bool m_queuedForStart = false;
    std::int32_t m_listSlot[3] = {-1, -1, -1};
    std::uint64_t m_hookFlags = ~0ull;  // unknown: assume every hook
    SubscriptionSet m_listeners;
    std::unique_ptr<detail::DelayedInvokes> m_invokes;  // made by the first Invoke
};

// Marks which hooks a component type overrides, so a component that does not update costs nothing.
template <typename T>
    requires std::is_base_of_v<Component, T>
struct ComponentHooks {
    static std::uint64_t Flags() {
        std::uint64_t flags = 0;
        if constexpr (requires { &T::Update; }) {
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= Component::kHasUpdate;
        } else {
            flags |= Component::kHasUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= Component::kHasLateUpdate;
        } else {
            flags |= Component::kHasLateUpdate;
        }
        if constexpr (requires { &T::FixedUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= Component::kHasFixedUpdate;
        } else {
            flags |= Component::kHasFixedUpdate;
        }
        return flags;
    }
};

template <typename T>
    requires std::is_base_of_v<Component, T>
struct DescribeTypeHook<T> {
    static void Describe(TypeInfo& info) { info.userFlags = ComponentHooks<T>::Flags(); }
};

}  // namespace engine
