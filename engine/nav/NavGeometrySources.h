#pragma once
// How a scene's components turn into triangles for a NavMeshSurface bake. Sources are found by component
// type name (walking up the type's bases), so navigation needs no link to the module that defines a
// collider or mesh. The physics colliders are read through their reflected fields: "BoxCollider"
// (m_Center, m_Size) and "MeshCollider" (m_Vertices, m_Triangles or m_Primitive) give walkable faces;
// "SphereCollider" and "CapsuleCollider" block the box around them; m_IsTrigger leaves a collider out.
#include "engine/base/Math.h"
#include "engine/nav/NavGeometry.h"

#include <functional>
#include <string>

namespace engine {

class Component;
class TypeInfo;

// Appends the component's triangles to `out`, given in the component object's local space; the caller
// moves them into the surface's frame. Returns false when the component adds nothing (a trigger).
using NavGeometrySource = std::function<bool(const Component& component, NavAreaId area, NavGeometry& out)>;

// Registering a name again replaces its source.
void RegisterNavGeometrySource(const std::string& typeName, NavGeometrySource source);
const NavGeometrySource* FindNavGeometrySource(const TypeInfo& type);

}  // namespace engine
