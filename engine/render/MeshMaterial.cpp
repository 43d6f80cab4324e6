/*
 * Stores material values in small lists keyed by property id, and turns a material's authored
 * fields into such a list. The conversion runs on the first Values() call and is cached; OnEnable
 * clears the flag, so fields changed after that call show only after the next OnEnable.
 */
#include "engine/render/MeshMaterial.h"

#include <algorithm>

namespace engine {

namespace {
template <typename T>
void Set(std::vector<std::pair<PropertyId, T>>& list, PropertyId id, const T& value) {
    for (auto& [key, v] : list)
        if (key == id) {
            v = value;
            return;
        }
    list.emplace_back(id, value);
}
// The pointer leads into the vector, so adding a new id or clearing can invalidate it.
template <typename T>
const T* Find(const std::vector<std::pair<PropertyId, T>>& list, PropertyId id) {
    for (const auto& [key, v] : list)
        if (key == id) return &v;
    return nullptr;
}
}  // namespace

void MaterialValues::SetFloat(PropertyId id, float value) { Set(m_floats, id, value); }
const float* MaterialValues::FindFloat(PropertyId id) const { return Find(m_floats, id); }
void MaterialValues::SetColor(PropertyId id, const Color& value) { Set(m_colors, id, value); }
const Color* MaterialValues::FindColor(PropertyId id) const { return Find(m_colors, id); }

void MaterialValues::Clear() {
    m_floats.clear();
    m_colors.clear();
    m_texture.reset();
}

void MeshMaterial::Reflect(TypeBuilder<MeshMaterial>& t) {
    t.Field("m_Color", &MeshMaterial::m_Color);
    t.Field("m_Texture", &MeshMaterial::m_Texture);
    t.Field("m_Floats", &MeshMaterial::m_Floats);
    t.Field("m_Colors", &MeshMaterial::m_Colors);
}

const MaterialValues& MeshMaterial::Values() const {
    if (m_valuesBuilt) return m_values;
    m_values.Clear();
    // Set first so that a "_Color" entry in m_Colors overwrites it; for repeated names the last
    // entry wins.
    m_values.SetColor(MaterialProperties::Color, m_Color);
    if (!m_Texture.empty()) m_values.SetTexture(m_Texture);
    for (const MaterialFloat& f : m_Floats) m_values.SetFloat(PropertyId::Of(f.m_Name), f.m_Value);
    for (const MaterialColor& c : m_Colors) m_values.SetColor(PropertyId::Of(c.m_Name), c.m_Value);
    m_valuesBuilt = true;
    return m_values;
}

}  // namespace engine
