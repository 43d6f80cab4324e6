#pragma once
// MeshRenderer: draws one of the engine's primitive meshes on its object, flat shaded in a colour. Content
// uses it for props and characters whose look is not their collider. m_Center and m_Size place and scale
// the mesh in the object's local space (before the object's own scale).
//
// Run-time parameters override the look without touching the authored colour: "_Color" replaces the
// colour, "_OverrideAlbedo" (0..1) washes it towards white (hit flashes), "_Saturation" (0..1, default 1)
// takes the colour towards grey (death). Disabling the component hides the mesh.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class MeshShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Quad = 4, Plane = 5 };

class MeshRenderer : public Component {
    DORVANE_OBJECT(MeshRenderer, Component)

public:
    MeshShape m_Mesh = MeshShape::Box;
    Color m_Color{0.7f, 0.7f, 0.7f, 1.0f};
    Vec3 m_Center{0.0f};
    Vec3 m_Size{1.0f};

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    MeshShape Mesh() const { return m_Mesh; }
    void SetMesh(MeshShape mesh) { m_Mesh = mesh; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }

    // ---- run-time parameters ----
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetColorParameter(std::string_view name, const Color& value) { m_colors[std::string(name)] = value; }
    void ClearParameters() { m_floats.clear(); m_colors.clear(); }

    // The colour the renderer draws with, parameters applied.
    Color DrawColor() const;

    // The mesh in the object's local space.
    Mat4 LocalMeshMatrix() const;

private:
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
};

}  // namespace engine
