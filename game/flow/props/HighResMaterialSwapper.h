#pragma once
// Swaps a prop's low-resolution materials for high-resolution ones loaded on demand: every map entry
// names a base material and the reference of its high-resolution version; once every load has finished,
// each renderer slot whose material has a loaded version shows it. A slot whose version did not load
// keeps the material it had.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "game/services/HighResMaterialSwapperSimple.h"

#include <vector>

namespace Dorvane {

class HighResMaterialSwapper : public engine::Component {
    DORVANE_OBJECT(HighResMaterialSwapper, engine::Component)

public:
    // The same record the content downloads use: base material, reference, loaded material.
    using HighResMaterialMap = Controllers::HighResMaterialMap;
    using AssetReferenceMaterial = engine::AssetReference;

    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
    std::vector<HighResMaterialMap> m_MaterialMap;

    static void Reflect(engine::TypeBuilder<HighResMaterialSwapper>& t);

    void Start() override;
    void OnDestroy() override;

    // Authoring: every renderer below, and a map entry for each of their materials not listed yet.
    void GetRenderers();
    void LoadMaterials();
    void ApplyMaterials();
    bool Applied() const { return applied; }

private:
    engine::Routine LoadAllMaterials();
    void ReleaseLoads();

    std::vector<engine::AsyncOperationHandle<engine::MeshMaterial>> loads;
    bool applied = false;
};

}  // namespace Dorvane
