/*
 * Loads replacement materials asynchronously and then puts them on the renderers. LoadMaterials
 * starts one routine that requests every entry with a reference, waits frame by frame until none
 * is pending, stores the results in Target and calls ApplyMaterials. Entry i of loads belongs to
 * entry i of m_MaterialMap, so the map must keep its order and size while loads are running. The
 * handles are kept after the swap and released in OnDestroy or at the next LoadMaterials.
 */
#include "game/flow/props/HighResMaterialSwapper.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Dorvane {

void HighResMaterialSwapper::Reflect(engine::TypeBuilder<HighResMaterialSwapper>& t) {
    t.Field("m_Renderers", &HighResMaterialSwapper::m_Renderers);
    t.Field("m_MaterialMap", &HighResMaterialSwapper::m_MaterialMap);
}

void HighResMaterialSwapper::GetRenderers() {
    m_Renderers.clear();
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        m_Renderers.emplace_back(renderer);
        engine::MeshMaterial* material = renderer->SharedMaterial();
        if (!material) continue;
        // Renderers that share a material get a single entry, and entries already in the map keep
        // the references set on them. A new entry has its Key only; its Value has to be filled in
        // before loading.
        const bool listed = std::any_of(m_MaterialMap.begin(), m_MaterialMap.end(),
                                        [material](const HighResMaterialMap& entry) { return entry.Key.Get() == material; });
        if (!listed) {
            HighResMaterialMap entry;
            entry.Key.Reset(material);
            m_MaterialMap.push_back(entry);
        }
    }
}

void HighResMaterialSwapper::Start() { LoadMaterials(); }

void HighResMaterialSwapper::LoadMaterials() {
    ReleaseLoads();
    StartRoutine(LoadAllMaterials());
}

engine::Routine HighResMaterialSwapper::LoadAllMaterials() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    loads.clear();
    loads.resize(m_MaterialMap.size());
    for (std::size_t i = 0; i < m_MaterialMap.size(); ++i) {
        const engine::AssetReference& reference = m_MaterialMap[i].Value;
        if (!reference.IsSet()) {
            engine::log::Warning("HighResMaterialSwapper \"{}\": map entry {} has no high-resolution material (Value)", GetObject().Path(), i);
            continue;
        }
        loads[i] = assets.LoadAsync<engine::MeshMaterial>(reference.key);
    }
    auto allDone = [this] {
        // An invalid handle counts as finished, as otherwise one unset entry would hold up the
        // wait for good. An empty map passes at once.
        return std::all_of(loads.begin(), loads.end(), [](const auto& load) { return !load.IsValid() || load.IsDone(); });
    };
    while (!allDone()) co_await engine::NextFrame{};
    for (std::size_t i = 0; i < loads.size(); ++i) {
        if (!loads[i].IsValid()) continue;
        if (loads[i].Succeeded()) m_MaterialMap[i].Target = loads[i].Result();
        else engine::log::Warning("HighResMaterialSwapper \"{}\": \"{}\": {}", GetObject().Path(), m_MaterialMap[i].Value.key, loads[i].Error());
    }
    co_await engine::NextFrame{};
    ApplyMaterials();
    co_await engine::NextFrame{};
}

void HighResMaterialSwapper::ApplyMaterials() {
    for (auto& entry : m_Renderers) {
        engine::MeshRenderer* renderer = entry.Get();
        if (!renderer) continue;
        engine::MeshMaterial* current = renderer->SharedMaterial();
        // The test for null keeps a renderer without a material from matching an entry whose Key
        // is empty.
        auto found = std::find_if(m_MaterialMap.begin(), m_MaterialMap.end(),
                                  [current](const HighResMaterialMap& map) { return current && map.Key.Get() == current; });
        // Only a loaded version replaces a slot: one that did not load keeps what it shows.
        if (found != m_MaterialMap.end() && found->Target) renderer->SetSharedMaterial(found->Target.Get());
    }
    applied = true;
}

void HighResMaterialSwapper::ReleaseLoads() {
    if (loads.empty()) return;
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    for (auto& load : loads)
        if (load.IsValid()) assets.Release(load);
    loads.clear();
}

void HighResMaterialSwapper::OnDestroy() { ReleaseLoads(); }

}  // namespace Dorvane
