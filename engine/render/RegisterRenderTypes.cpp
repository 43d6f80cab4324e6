#include "engine/render/RegisterRenderTypes.h"

#include "engine/assets/RenderTexture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    // "Cube" reads as a box too, the name the physics module's primitive list uses.
    RegisterEnum<MeshShape>({{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Quad", 4}, {"Plane", 5}, {"Cube", 0}});
    RegisterEnum<LightType>({{"Directional", 0}, {"Ambient", 1}});
    RegisterEnum<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    TypeOf<Light>();
    TypeOf<MeshMaterial>();
    TypeOf<RenderTexture>();
    TypeOf<MeshRenderer>();
}

}  // namespace engine
