#pragma once
// MeshRenderer: draws one of the engine's primitive meshes on its object, flat shaded in a colour. Content
// uses it for props and characters whose look is not their collider. m_Center and m_Size place and scale
// the mesh in the object's local space (before the object's own scale).
//
// m_Material names a shared MeshMaterial (see MeshMaterial.h); without one the renderer's own colour is
// its material. Values set on the renderer are its own instance of the material, over the shared one:
// "_Color" replaces the colour, "_OverrideAlbedo" (0..1) washes it towards white (hit flashes),
// "_Saturation" (0..1, default 1) takes the colour towards grey (death), "_MainTex" names a texture.
// Set them by PropertyId where it matters (every frame): a name is interned once, an id costs nothing.
// Disabling the component hides the mesh.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshMaterial.h"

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
    Ref<MeshMaterial> m_Material;
    // The layer the mesh draws on; -1: its object's. A renderer moved to the outline layer keeps its
    // object's physics layer, so outlining never changes what hits or rays see.
    int m_RenderLayer = -1;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    MeshShape Mesh() const { return m_Mesh; }
    void SetMesh(MeshShape mesh) { m_Mesh = mesh; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }

    int RenderLayer() const;
    void SetRenderLayer(int layer) { m_RenderLayer = layer; }

    // ---- the material ----
    // The shared material (null: the renderer's own colour).
    MeshMaterial* SharedMaterial() const { return m_Material.Get(); }
    void SetSharedMaterial(MeshMaterial* material) { m_Material.Reset(material); }
    // This renderer's own values, over the shared material's.
    MaterialValues& Instance() { return m_instance; }
    const MaterialValues& Instance() const { return m_instance; }

    void SetFloat(PropertyId id, float value) { m_instance.SetFloat(id, value); }
    float GetFloat(PropertyId id, float fallback = 0.0f) const;
    void SetColorParameter(PropertyId id, const Color& value) { m_instance.SetColor(id, value); }
    Color GetColorParameter(PropertyId id, const Color& fallback) const;
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId::Of(name), value); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const { return GetFloat(PropertyId::Of(name), fallback); }
    void SetColorParameter(std::string_view name, const Color& value) { SetColorParameter(PropertyId::Of(name), value); }
    void SetTexture(std::string path) { m_instance.SetTexture(std::move(path)); }
    // The texture drawn (the instance's, else the shared material's); empty: none.
    std::string Texture() const;
    // Back to the shared material (or the renderer's own colour).
    void ClearParameters() { m_instance.Clear(); }

    // The colour the renderer draws with, parameters applied.
    Color DrawColor() const;

    // The mesh in the object's local space.
    Mat4 LocalMeshMatrix() const;

    // Kept in the render system's list while enabled (the renderer draws from it).
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialValues m_instance;
};

}  // namespace engine
