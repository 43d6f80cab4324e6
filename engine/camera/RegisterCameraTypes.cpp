/*
 * Makes the camera types known to the field registry in one call: the enums first, with explicit
 * names and numbers, then the components and the blend settings asset.
 */
#include "engine/camera/RegisterCameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void RegisterCameraTypes() {
    RegisterEnum<CameraRenderType>({{"Base", 0}, {"Overlay", 1}});
    RegisterEnum<FollowBinding>({{"WorldSpace", 0}, {"LockToTargetYaw", 1}, {"LockToTarget", 2}});
    RegisterCameraBlendEnums();
    TypeOf<Camera>();
    TypeOf<VirtualCamera>();
    TypeOf<CameraBlendSettings>();
    TypeOf<CameraBrain>();
    TypeOf<CameraShaker>();
}

}  // namespace engine
