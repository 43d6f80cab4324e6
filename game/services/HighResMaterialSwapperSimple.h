#pragma once
// Loads the high-resolution version of a material by reference once the scene is up. The material sits
// in a downloadable bundle: while that bundle is not downloaded the load waits for its job (and for a
// failed job, the next try), so a player who never downloads it sees no error, only the base material.
// The loaded material is kept in the map's Target; nothing here puts it on the renderers.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Dorvane::Controllers {

struct HighResMaterialMap {
    engine::Ref<engine::MeshMaterial> Key;  // the base material
    engine::AssetReference Value;           // its high-resolution version
    engine::Ref<engine::MeshMaterial> Target;  // the loaded material
    static void Reflect(engine::TypeBuilder<HighResMaterialMap>& t);
};

class HighResMaterialSwapperSimple : public engine::Component {
    DORVANE_OBJECT(HighResMaterialSwapperSimple, engine::Component)

public:
    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
    HighResMaterialMap MaterialMap;

    static void Reflect(engine::TypeBuilder<HighResMaterialSwapperSimple>& t);

    // Fills m_Renderers with every mesh renderer under this object (an authoring step).
    void GetRenderers();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine();

    engine::AsyncOperationHandle<engine::MeshMaterial> load;
    engine::Subscription downloaded;
};

}  // namespace Dorvane::Controllers
