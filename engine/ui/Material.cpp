/*
 * Keeps material parameters in small vectors searched by name from the front, and shares materials
 * through one map keyed by id. Setters overwrite the entry they find or append a new one, and
 * raise the version that tells a renderer its uploaded values are stale. The library holds shared
 * pointers, so clearing or replacing an entry leaves a material alive for whoever still holds it.
 */
#include "engine/ui/Material.h"

#include "engine/base/StaticReset.h"

#include <map>

namespace engine {

void MaterialFloat::Reflect(TypeBuilder<MaterialFloat>& t) {
    t.Field("m_Name", &MaterialFloat::m_Name);
    t.Field("m_Value", &MaterialFloat::m_Value);
}

void MaterialColor::Reflect(TypeBuilder<MaterialColor>& t) {
    t.Field("m_Name", &MaterialColor::m_Name);
    t.Field("m_Value", &MaterialColor::m_Value);
}

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("m_Name", &Material::m_Name);
    t.Field("m_Shader", &Material::m_Shader);
    t.Field("m_Floats", &Material::m_Floats);
    t.Field("m_Colors", &Material::m_Colors);
}

Material::Material(std::string name, std::string shader) : m_Name(std::move(name)), m_Shader(std::move(shader)) {}

void Material::SetShader(std::string shader) {
    m_Shader = std::move(shader);
    ++m_version;
}

void Material::SetFloat(std::string_view name, float value) {
    // Raised before the search so that both the overwrite and the append count; writing an equal
    // value counts too.
    ++m_version;
    for (MaterialFloat& f : m_Floats)
        if (f.m_Name == name) {
            f.m_Value = value;
            return;
        }
    m_Floats.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const MaterialFloat& f : m_Floats)
        if (f.m_Name == name) return f.m_Value;
    return fallback;
}

bool Material::HasFloat(std::string_view name) const {
    for (const MaterialFloat& f : m_Floats)
        if (f.m_Name == name) return true;
    return false;
}

void Material::SetColor(std::string_view name, const Color& value) {
    ++m_version;
    for (MaterialColor& c : m_Colors)
        if (c.m_Name == name) {
            c.m_Value = value;
            return;
        }
    m_Colors.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    for (const MaterialColor& c : m_Colors)
        if (c.m_Name == name) return c.m_Value;
    return fallback;
}

bool Material::HasColor(std::string_view name) const {
    for (const MaterialColor& c : m_Colors)
        if (c.m_Name == name) return true;
    return false;
}

std::shared_ptr<Material> Material::Clone() const {
    // The vectors are copied directly, not through the setters, so the copy's version starts at 0
    // whatever the source's is. The copy is not put in the library, so Get() with this name does
    // not return it.
    auto copy = std::make_shared<Material>(m_Name, m_Shader);
    copy->m_Floats = m_Floats;
    copy->m_Colors = m_Colors;
    return copy;
}

namespace {
// The map is built on first use, and std::less<> lets find() take a string_view without building a
// std::string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Materials() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    return materials;
}
const StaticResetRegistration g_reset{"ui.MaterialLibrary", [] { MaterialLibrary::Clear(); }};
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view id) {
    auto& all = Materials();
    auto it = all.find(id);
    if (it != all.end()) return it->second;
    // The new material is stored, so a later Get() returns the same instance: Get("Blur") gives
    // name and shader "Blur".
    auto material = std::make_shared<Material>(std::string(id), std::string(id));
    all.emplace(std::string(id), material);
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view id) {
    auto& all = Materials();
    auto it = all.find(id);
    return it == all.end() ? nullptr : it->second;
}

void MaterialLibrary::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    // std::move is only a cast here; the pointer is emptied by the assignment, after Name() was
    // read for the key. A later SetName() does not move the entry.
    Materials()[material->Name()] = std::move(material);
}

void MaterialLibrary::Clear() { Materials().clear(); }

}  // namespace engine
