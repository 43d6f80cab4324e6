/*
 * Turns scene geometry into a navigation mesh and keeps it posed with its object. Awake runs
 * BuildNavMesh, which collects triangles in the surface's own frame, stamps them, then loads the
 * baked file if its stamp matches or bakes afresh. The result goes to the NavWorld under meshId,
 * which the enable, disable, destroy and follow methods act on. posedAt and posedYaw hold the pose
 * last sent. SaveBake makes its own mesh from the same inputs and does not touch the live one.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavGeometrySources.h"
#include "engine/nav/NavHeading.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/RegisterNavTypes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

namespace engine {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    // Registered ahead of the fields because m_CollectObjects is an enum.
    RegisterNavEnums();
    t.Field("m_CollectObjects", &NavMeshSurface::m_CollectObjects);
    t.Field("m_LayerMask", &NavMeshSurface::m_LayerMask);
    t.Field("m_DefaultArea", &NavMeshSurface::m_DefaultArea);
    t.Field("m_AgentRadius", &NavMeshSurface::m_AgentRadius);
    t.Field("m_AgentHeight", &NavMeshSurface::m_AgentHeight);
    t.Field("m_AgentMaxClimb", &NavMeshSurface::m_AgentMaxClimb);
    t.Field("m_AgentMaxSlope", &NavMeshSurface::m_AgentMaxSlope);
    t.Field("m_CellSize", &NavMeshSurface::m_CellSize);
    t.Field("m_CellHeight", &NavMeshSurface::m_CellHeight);
    t.Field("m_TileSize", &NavMeshSurface::m_TileSize);
    t.Field("m_BakedFile", &NavMeshSurface::m_BakedFile);
}

NavigationSystem& NavMeshSurface::System() {
    if (!system) system = &NavigationSystem::Install(GetWorld());
    return *system;
}

void NavMeshSurface::PoseOf(Vec3& position, float& yawDegrees) const {
    position = GetTransform().Position();
    yawDegrees = NavHeadingOf(GetTransform());
}

// Holds position and heading but no tilt or scale, matching what SetMeshPose can express. Geometry
// baked in this frame can follow the object without a new bake.
Mat4 NavMeshSurface::SurfaceFrame() const {
    Vec3 position;
    float yaw = 0.0f;
    PoseOf(position, yaw);
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(math::AngleAxis(yaw, math::Up));
}

NavBuildSettings NavMeshSurface::BuildSettings() const {
    NavBuildSettings s;
    s.agentRadius = m_AgentRadius;
    s.agentHeight = m_AgentHeight;
    s.agentMaxClimb = m_AgentMaxClimb;
    s.agentMaxSlope = m_AgentMaxSlope;
    s.cellSize = m_CellSize;
    s.cellHeight = m_CellHeight;
    s.tileSize = m_TileSize;
    return s;
}

void NavMeshSurface::SetGeometry(NavGeometry geometry) { givenGeometry = std::move(geometry); }
void NavMeshSurface::ClearGeometry() { givenGeometry.reset(); }

NavGeometry NavMeshSurface::CollectGeometry() const {
    // Given geometry replaces collection altogether: layers, modifiers and areas are not applied,
    // and it is taken to be in the surface's frame already.
    if (givenGeometry) return *givenGeometry;
    NavGeometry out;
    const Mat4 toSurface = glm::inverse(SurfaceFrame());
    const NavAreaId defaultArea =
        m_DefaultArea >= 0 && m_DefaultArea < kNavAreaCount ? static_cast<NavAreaId>(m_DefaultArea) : kNavAreaWalkable;
    auto visit = [&](SceneObject& object) {
        if (!object.ActiveInHierarchy()) return;
        const int layer = object.Layer();
        // The range test comes first because shifting by a negative amount or by 32 and more is
        // undefined. Layer 3 tests bit value 8, and a mask of -1 accepts all 32 layers.
        if (layer < 0 || layer > 31 || (static_cast<std::uint32_t>(m_LayerMask) & (1u << layer)) == 0) return;
        NavAreaId area = defaultArea;
        // One modifier is consulted per object. If the one found is disabled, the default area
        // applies and no further parent is tried.
        if (const NavMeshModifier* modifier = object.GetComponentInParent<NavMeshModifier>(); modifier && modifier->Enabled()) {
            if (modifier->m_IgnoreFromBuild) return;
            if (modifier->m_OverrideArea) {
                // An area out of range is reported, but the object still enters the bake with the
                // default area.
                if (modifier->m_Area >= 0 && modifier->m_Area < kNavAreaCount)
                    area = static_cast<NavAreaId>(modifier->m_Area);
                else
                    log::Warning("{}: NavMeshModifier m_Area: {} is not an area 0..{}", object.Path(), modifier->m_Area,
                                 kNavAreaCount - 1);
            }
        }
        for (Component* component : object.GetComponents<Component>()) {
            if (!component->Enabled()) continue;
            const NavGeometrySource* source = FindNavGeometrySource(component->GetType());
            if (!source) continue;
            NavGeometry local;
            // The source fills local in the component's object space. With no rotation or scale, a
            // vertex at x = 1 on an object at x = 12 is at 13 in the world, and at 3 for a surface
            // at x = 10.
            if ((*source)(*component, area, local)) out.Append(local, toSurface * object.GetTransform().LocalToWorld());
        }
    };
    if (m_CollectObjects == NavCollectObjects::All && GetObject().GetScene())
        GetObject().GetScene()->ForEachObject(visit);
    else
        GetObject().ForEachInHierarchy(visit);
    return out;
}

std::filesystem::path NavMeshSurface::BakedFilePath() const {
    std::filesystem::path path(m_BakedFile);
    if (path.empty() || path.is_absolute()) return path;
    if (const AssetSystem* assets = GetWorld().GetSystem<AssetSystem>())
        if (!assets->Catalog().ContentFolder().empty()) return assets->Catalog().ContentFolder() / path;
    return path;
}

// The stamp can be compared only after loading, so on a stale file mesh already holds the old
// bake. The caller must bake over it or drop it.
NavResult NavMeshSurface::LoadBake(NavMesh& mesh, std::uint64_t stamp) const {
    const std::filesystem::path path = BakedFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return NavResult::Fail(fmt::format("'{}' is missing", path.string()));
    NavResult loaded = mesh.Load(path.string());
    if (!loaded) return loaded;
    if (mesh.SourceStamp() != stamp)
        return NavResult::Fail(fmt::format("'{}' is stale: the level or the bake settings changed since it was baked", path.string()));
    return loaded;
}

NavResult NavMeshSurface::BuildNavMesh() {
    NavMesh mesh;
    NavResult result = NavResult::Fail("not built");
    NavGeometry geometry = CollectGeometry();
    // Geometry is collected even when a baked file exists, since the stamp is what shows whether
    // that file still fits the scene.
    const std::uint64_t stamp = NavSourceStamp(geometry, BuildSettings());
    bool fromFile = false;
    if (!m_BakedFile.empty()) {
        result = LoadBake(mesh, stamp);
        fromFile = static_cast<bool>(result);
        if (!result)
            log::Error("{}: NavMeshSurface m_BakedFile: {}; baking from the scene instead (run `dorvane-tools bake-navmesh` "
                       "to save a fresh bake)",
                       GetObject().Path(), result.error);
    }
    if (!result) {
        result = geometry.Empty() ? NavResult::Fail("no walkable geometry under the surface (check m_LayerMask and "
                                                    "m_CollectObjects)")
                                  : mesh.Bake(geometry, BuildSettings());
        if (result) mesh.SetSourceStamp(stamp);
    }
    // Returning here leaves meshId and the mesh from an earlier build as they were.
    if (!result) {
        log::Error("{}: NavMeshSurface: {}", GetObject().Path(), result.error);
        return result;
    }
    loadedFromFile = fromFile;
    PoseOf(posedAt, posedYaw);
    mesh.SetPose(posedAt, posedYaw);
    NavWorld& navigation = System().Navigation();
    // A rebuild keeps the same id, so whatever refers to the mesh by id stays valid; a new id is
    // made only when there is no mesh yet.
    if (meshId && navigation.HasMesh(meshId)) {
        navigation.ReplaceMesh(meshId, std::move(mesh));
        navigation.SetMeshPose(meshId, posedAt, posedYaw);
    } else {
        meshId = navigation.AddMesh(std::move(mesh), IsActiveAndEnabled());
    }
    // OnEnable returns early without a mesh, so a surface whose first build failed is registered
    // here once a later build succeeds.
    if (IsActiveAndEnabled()) System().Register(*this);
    return result;
}

NavResult NavMeshSurface::SaveBake() const {
    if (m_BakedFile.empty()) return NavResult::Fail(fmt::format("{}: NavMeshSurface has no m_BakedFile to save to", GetObject().Path()));
    const NavGeometry geometry = CollectGeometry();
    if (geometry.Empty())
        return NavResult::Fail(fmt::format("{}: NavMeshSurface: no walkable geometry under the surface", GetObject().Path()));
    NavMesh mesh;
    NavResult result = mesh.Bake(geometry, BuildSettings());
    if (!result) return NavResult::Fail(fmt::format("{}: NavMeshSurface: {}", GetObject().Path(), result.error));
    // The stamp must be set before Save, which writes it into the file; LoadBake compares it with
    // the scene's.
    mesh.SetSourceStamp(NavSourceStamp(geometry, BuildSettings()));
    const std::filesystem::path path = BakedFilePath();
    std::error_code ec;
    // A failure to create the folder is not tested here, as Save then fails to open the file and
    // reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    result = mesh.Save(path.string());
    if (!result) return NavResult::Fail(fmt::format("{}: NavMeshSurface: {}", GetObject().Path(), result.error));
    return result;
}

const NavMesh* NavMeshSurface::Mesh() const { return system ? system->Navigation().Mesh(meshId) : nullptr; }

void NavMeshSurface::Awake() { BuildNavMesh(); }

void NavMeshSurface::OnEnable() {
    if (!meshId) return;
    System().Register(*this);
    // The object may have moved while the surface was disabled and unregistered, so the pose is
    // brought up to date before the mesh is switched on.
    FollowTransform();
    System().Navigation().SetMeshEnabled(meshId, true);
}

void NavMeshSurface::OnDisable() {
    if (!system) return;
    system->Unregister(*this);
    // The mesh is switched off but kept, so enabling again needs no bake; OnDestroy is what
    // removes it.
    if (meshId) system->Navigation().SetMeshEnabled(meshId, false);
}

void NavMeshSurface::OnDestroy() {
    if (!system) return;
    system->Unregister(*this);
    if (meshId) system->Navigation().RemoveMesh(meshId);
    meshId = {};
}

void NavMeshSurface::FollowTransform() {
    if (!meshId || !system) return;
    Vec3 position;
    float yaw = 0.0f;
    PoseOf(position, yaw);
    // Compared with the pose last sent, so an unmoved surface costs no update and movements below
    // the threshold add up until they are sent.
    if (math::Distance(position, posedAt) < 1e-5f && std::fabs(math::DeltaAngle(yaw, posedYaw)) < 1e-4f) return;
    posedAt = position;
    posedYaw = yaw;
    system->Navigation().SetMeshPose(meshId, position, yaw);
}

}  // namespace engine
