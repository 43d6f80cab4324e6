#pragma once
// MeshMaterial: a material for mesh renderers, authored as a data asset (assets/materials/<id>.json)
// and shared by every renderer that names it: a base colour, a texture (a PNG under content/, read
// through stb when drawn), and named float and colour properties.
//
// Renderers never change the shared asset. Each MeshRenderer has its own instance: the values set on
// it (a skin's tint, a hit flash) sit over the shared material's, so setting a property on one renderer
// leaves every other renderer of the same material as it was.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/render/MaterialProperty.h"
#include "engine/ui/Material.h"  // the named float and colour entries content writes

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Float, colour and texture values by property id: a few entries, searched in place.
class MaterialValues {
public:
    void SetFloat(PropertyId id, float value);
    const float* FindFloat(PropertyId id) const;
    void SetColor(PropertyId id, const Color& value);
    const Color* FindColor(PropertyId id) const;
    void SetTexture(std::string path) { m_texture = std::move(path); }
    const std::string* Texture() const { return m_texture ? &*m_texture : nullptr; }
    void Clear();
    bool Empty() const { return m_floats.empty() && m_colors.empty() && !m_texture; }

private:
    std::vector<std::pair<PropertyId, float>> m_floats;
    std::vector<std::pair<PropertyId, Color>> m_colors;
    std::optional<std::string> m_texture;
};

class MeshMaterial : public DataAsset {
    DORVANE_OBJECT(MeshMaterial, DataAsset)

public:
    Color m_Color = Color::White();
    std::string m_Texture;  // content-relative PNG path; empty: untextured
    std::vector<MaterialFloat> m_Floats;
    std::vector<MaterialColor> m_Colors;

    static void Reflect(TypeBuilder<MeshMaterial>& t);

    // The authored values by id ("_Color" is m_Color, "_MainTex" m_Texture).
    const MaterialValues& Values() const;
    void OnEnable() override { m_valuesBuilt = false; }

private:
    mutable MaterialValues m_values;
    mutable bool m_valuesBuilt = false;
};

}  // namespace engine
