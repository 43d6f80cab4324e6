/*
 * Keeps lists of the registered cameras, virtual cameras, brains and shakers, and drives the
 * camera work of each frame. AfterLateUpdate feeds the world's two delta times to Step, which runs
 * the brains and then the shakers. Brains call back into BestLiveCamera to choose what to show.
 * The lists hold Refs, so each reader checks for null before using an entry.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Skips an item already listed, so registering twice does not make it run twice per step. New
// items go to the end, which keeps registration order.
template <typename T>
void Add(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}
// Also sweeps out entries whose Ref has become empty.
template <typename T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&item](const Ref<T>& r) { return r.Get() == &item || !r; }), list.end());
}
// For components enabled before the system existed: their OnEnable found no system and registered
// nowhere.
template <typename T>
void RegisterEnabled(CameraSystem& system, World& world) {
    for (T* c : world.FindObjectsOfType<T>())
        if (c->IsActiveAndEnabled()) system.Register(*c);
}
}  // namespace

CameraSystem& CameraSystem::Install(World& world) {
    // A second call returns the existing system and registers nothing again.
    if (auto* existing = world.GetSystem<CameraSystem>()) return *existing;
    CameraSystem& system = world.AddSystem<CameraSystem>(world);
    RegisterEnabled<Camera>(system, world);
    // Virtual cameras go through OnEnable instead of RegisterEnabled because BestLiveCamera needs
    // a stamp to settle equal priorities. The system must already be in the world at this point.
    for (VirtualCamera* v : world.FindObjectsOfType<VirtualCamera>()) {
        if (!v->IsActiveAndEnabled()) continue;
        v->OnEnable();  // takes an activation stamp and registers
    }
    RegisterEnabled<CameraBrain>(system, world);
    RegisterEnabled<CameraShaker>(system, world);
    return system;
}

void CameraSystem::SetScreenSize(float width, float height) {
    // A zero or negative size is ignored and the last good one stays, so ScreenSize keeps both
    // sides above zero.
    if (width > 0.0f && height > 0.0f) m_screen = {width, height};
}

void CameraSystem::AfterLateUpdate() {
    Time& time = m_world.GetTime();
    Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

void CameraSystem::Step(float scaledDelta, float unscaledDelta) {
    // Copies: a brain's event handler may enable or disable cameras.
    std::vector<Ref<CameraBrain>> brains = m_brains;
    // Each entry is checked again just before its turn, since an earlier brain's handler may have
    // disabled it. A brain enabled by a handler waits for the next step.
    for (const auto& ref : brains)
        if (CameraBrain* brain = ref.Get(); brain && brain->IsActiveAndEnabled()) brain->ManualUpdate(scaledDelta, unscaledDelta);
    // Copied only after the brains have run, so a shaker enabled by a brain's handler still runs
    // in this step.
    std::vector<Ref<CameraShaker>> shakers = m_shakers;
    for (const auto& ref : shakers)
        if (CameraShaker* shaker = ref.Get(); shaker && shaker->IsActiveAndEnabled()) shaker->Apply(scaledDelta, unscaledDelta);
}

Camera* CameraSystem::MainCamera() const {
    // With several tagged cameras, the one registered first wins.
    for (const auto& ref : m_cameras) {
        Camera* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && c->GetObject().CompareTag(Camera::kMainCameraTag)) return c;
    }
    return nullptr;
}

VirtualCamera* CameraSystem::BestLiveCamera() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : m_virtualCameras) {
        VirtualCamera* v = ref.Get();
        if (!v || !v->IsLive()) continue;
        // Priorities 10, 10 and 5 with stamps 3, 7 and 9 select the second camera: priority
        // decides first, and the stamp only breaks the tie.
        if (!best || v->Priority() > best->Priority() ||
            (v->Priority() == best->Priority() && v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

std::vector<VirtualCamera*> CameraSystem::LiveVirtualCameras() const {
    std::vector<VirtualCamera*> out;
    for (const auto& ref : m_virtualCameras)
        if (VirtualCamera* v = ref.Get(); v && v->IsLive()) out.push_back(v);
    return out;
}

std::vector<Camera*> CameraSystem::Cameras() const {
    std::vector<Camera*> out;
    // Does not test for enabled, unlike MainCamera; it relies on Unregister to take cameras out.
    for (const auto& ref : m_cameras)
        if (Camera* camera = ref.Get()) out.push_back(camera);
    return out;
}

void CameraSystem::Register(Camera& camera) { Add(m_cameras, camera); }
void CameraSystem::Unregister(Camera& camera) { Remove(m_cameras, camera); }
void CameraSystem::Register(VirtualCamera& camera) { Add(m_virtualCameras, camera); }
void CameraSystem::Unregister(VirtualCamera& camera) { Remove(m_virtualCameras, camera); }
void CameraSystem::Register(CameraBrain& brain) { Add(m_brains, brain); }
void CameraSystem::Unregister(CameraBrain& brain) { Remove(m_brains, brain); }
void CameraSystem::Register(CameraShaker& shaker) { Add(m_shakers, shaker); }
void CameraSystem::Unregister(CameraShaker& shaker) { Remove(m_shakers, shaker); }

}  // namespace engine
