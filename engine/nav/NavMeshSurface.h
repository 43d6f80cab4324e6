#pragma once
// NavMeshSurface: bakes a navigation mesh when its object wakes, from the walkable geometry of its children
// (or the whole scene) and hands it to the NavigationSystem. The mesh lives in the surface object's frame
// (position and heading; tilt and scale are baked in): moving the object moves the mesh and the agents on
// it. Disabling the component takes the mesh away (agents on it step onto a neighbouring surface or go off
// the mesh); enabling brings it back where the object now is.
//
// Geometry: every active, enabled component of a collected object whose layer is in m_LayerMask and whose
// type has a NavGeometrySource (box and mesh colliders), in the area of the nearest NavMeshModifier above
// it or m_DefaultArea. Code can give the triangles itself with SetGeometry. With m_BakedFile set (relative
// to the content folder) the mesh is loaded from that file instead, provided it was baked from the same
// geometry and settings (the file keeps their stamp); a missing, damaged or stale file is reported and the
// surface bakes from geometry. SaveBake writes the file (dorvane-tools bake-navmesh).
#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class NavigationSystem;

enum class NavCollectObjects { Children = 0, All = 1 };

class NavMeshSurface : public Component {
    DORVANE_OBJECT(NavMeshSurface, Component)

public:
    NavCollectObjects m_CollectObjects = NavCollectObjects::Children;
    int m_LayerMask = -1;
    int m_DefaultArea = 0;
    float m_AgentRadius = 0.5f;
    float m_AgentHeight = 2.0f;
    float m_AgentMaxClimb = 0.4f;
    float m_AgentMaxSlope = 45.0f;
    float m_CellSize = 0.2f;
    float m_CellHeight = 0.1f;
    int m_TileSize = 64;
    std::string m_BakedFile;

    static void Reflect(TypeBuilder<NavMeshSurface>& t);

    // Bakes (or loads) now and puts the result in place of the current mesh. Errors are also logged with
    // the object's path.
    NavResult BuildNavMesh();
    // Triangles in the surface's own frame, used instead of collecting the scene.
    void SetGeometry(NavGeometry geometry);
    void ClearGeometry();
    // Bakes from the geometry now and writes m_BakedFile with the geometry's stamp.
    NavResult SaveBake() const;
    // m_BakedFile resolved against the content folder.
    std::filesystem::path BakedFilePath() const;
    // The current mesh came from m_BakedFile (not baked at load).
    bool LoadedFromFile() const { return loadedFromFile; }
    // The geometry a bake would use now, in the surface's frame.
    NavGeometry CollectGeometry() const;
    NavBuildSettings BuildSettings() const;

    NavMeshId MeshId() const { return meshId; }
    const NavMesh* Mesh() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the navigation system: re-poses the mesh when the object has moved.
    void FollowTransform();

private:
    NavigationSystem& System();
    void PoseOf(Vec3& position, float& yawDegrees) const;
    Mat4 SurfaceFrame() const;
    NavResult LoadBake(NavMesh& mesh, std::uint64_t stamp) const;

    NavigationSystem* system = nullptr;
    NavMeshId meshId;
    std::optional<NavGeometry> givenGeometry;
    Vec3 posedAt{0.0f};
    float posedYaw = 0.0f;
    bool loadedFromFile = false;
};

}  // namespace engine
