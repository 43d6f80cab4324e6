#pragma once
// CameraSystem: the world system of the camera module. It knows the screen size (the window or the
// headless runner sets it), the enabled cameras (for the main-camera lookup), the live virtual cameras,
// and runs, after the LateUpdate hooks and the animation pass: every CameraBrain, then every
// CameraShaker. Add it after the AnimationSystem. Components register themselves when enabled;
// Install() also picks up those enabled before the system existed.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class CameraBrain;
class CameraShaker;
class VirtualCamera;
class World;

class CameraSystem : public WorldSystem {
public:
    explicit CameraSystem(World& world) : m_world(world) {}

    static CameraSystem& Install(World& world);

    void SetScreenSize(float width, float height);
    Vec2 ScreenSize() const { return m_screen; }

    void AfterLateUpdate() override;
    void Step(float scaledDelta, float unscaledDelta);

    Camera* MainCamera() const;
    // The enabled cameras, in the order they were enabled (the renderer draws from this).
    std::vector<Camera*> Cameras() const;
    // The live virtual camera with the highest priority (the newest among equals), or null.
    VirtualCamera* BestLiveCamera() const;
    std::vector<VirtualCamera*> LiveVirtualCameras() const;
    std::uint64_t NextActivationStamp() { return ++m_stamp; }

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);
    void Register(CameraShaker& shaker);
    void Unregister(CameraShaker& shaker);

private:
    World& m_world;
    Vec2 m_screen{1920.0f, 1080.0f};
    std::uint64_t m_stamp = 0;
    std::vector<Ref<Camera>> m_cameras;
    std::vector<Ref<VirtualCamera>> m_virtualCameras;
    std::vector<Ref<CameraBrain>> m_brains;
    std::vector<Ref<CameraShaker>> m_shakers;
};

}  // namespace engine
