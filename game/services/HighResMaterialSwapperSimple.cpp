/*
 * Start launches a routine that waits a frame, makes sure the material's bundle is there, loads
 * the material and stores it in the map's Target. If the material is not cached, the routine waits
 * on the download job, or gives up when there is none. The load handle and the subscription are
 * members so that OnDestroy can end both at whatever point the routine has reached.
 */
#include "game/services/HighResMaterialSwapperSimple.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/services/DownloadJobs.h"

namespace Dorvane::Controllers {

void HighResMaterialMap::Reflect(engine::TypeBuilder<HighResMaterialMap>& t) {
    t.Field("Key", &HighResMaterialMap::Key).Field("Value", &HighResMaterialMap::Value).Field("Target", &HighResMaterialMap::Target);
}

void HighResMaterialSwapperSimple::Reflect(engine::TypeBuilder<HighResMaterialSwapperSimple>& t) {
    t.Field("m_Renderers", &HighResMaterialSwapperSimple::m_Renderers).Field("MaterialMap", &HighResMaterialSwapperSimple::MaterialMap);
}

void HighResMaterialSwapperSimple::GetRenderers() {
    m_Renderers.clear();
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true)) m_Renderers.emplace_back(renderer);
}

void HighResMaterialSwapperSimple::Start() {
    if (MaterialMap.Value.IsSet()) StartRoutine(LoadRoutine());
}

engine::Routine HighResMaterialSwapperSimple::LoadRoutine() {
    co_await engine::NextFrame{};
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    const std::string key = MaterialMap.Value.key;
    // A material of a bundle not downloaded yet: wait for its job to bring it.
    if (!assets.IsCached(key)) {
        const engine::RemoteBundle* bundle = assets.Catalog().BundleOfKey(key);
        IDownloadJob* job = bundle ? DownloadJobs::ForLabel(bundle->label) : nullptr;
        if (!job) {
            engine::log::Info("{}: the high-resolution material \"{}\" is not downloaded and no job downloads it", GetObject().Path(), key);
            co_return;
        }
        bool arrived = false;
        // Only a success sets the flag, so a failed download keeps the routine waiting for a later
        // try.
        downloaded = job->CompletionEvent().Subscribe([&arrived](bool success) { arrived = arrived || success; });
        // A finished job may raise no further event, so waiting for one could last forever.
        if (job->Status() != DownloadJobStatus::Downloaded)
            while (!arrived) co_await engine::NextFrame{};
        // The handler refers to a local of this routine and must not outlive it.
        downloaded.Reset();
    }
    load = assets.LoadAsync<engine::MeshMaterial>(key);
    while (!load.IsDone()) co_await engine::NextFrame{};
    if (load.Succeeded()) MaterialMap.Target = load.Result();
    else engine::log::Warning("{}: high-resolution material \"{}\": {}", GetObject().Path(), key, load.Error());
}

void HighResMaterialSwapperSimple::OnDestroy() {
    downloaded.Reset();
    // The handle is not valid when the object goes before a load was begun.
    if (load.IsValid()) engine::Assets(GetWorld()).Release(load);
}

}  // namespace Dorvane::Controllers
