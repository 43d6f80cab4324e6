#pragma once
// A material of a UI graphic: the name of the shader the renderer draws it with and named float and
// colour parameters ("_Radius" of the radial mask). Graphics that name the same material id share one
// instance from the MaterialLibrary, so a change shows on all of them; Clone() makes a private copy.
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MaterialFloat {
    std::string m_Name;
    float m_Value = 0.0f;
    static void Reflect(TypeBuilder<MaterialFloat>& t);
};

struct MaterialColor {
    std::string m_Name;
    Color m_Value;
    static void Reflect(TypeBuilder<MaterialColor>& t);
};

class Material : public Object {
    DORVANE_OBJECT(Material, Object)

public:
    static void Reflect(TypeBuilder<Material>& t);

    Material() = default;
    explicit Material(std::string name, std::string shader = {});

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Shader() const { return m_Shader; }
    void SetShader(std::string shader);

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    bool HasColor(std::string_view name) const;
    const std::vector<MaterialFloat>& Floats() const { return m_Floats; }
    const std::vector<MaterialColor>& Colors() const { return m_Colors; }

    // Rises on every change, so a renderer can keep its uploaded uniforms until it moves.
    std::uint64_t Version() const { return m_version; }
    // A new material with the same name, shader and parameters.
    std::shared_ptr<Material> Clone() const;

private:
    std::string m_Name;
    std::string m_Shader;
    std::vector<MaterialFloat> m_Floats;
    std::vector<MaterialColor> m_Colors;
    std::uint64_t m_version = 0;
};

// Shared materials by id. Asking for an unknown id makes an empty material whose shader is the id.
class MaterialLibrary {
public:
    static std::shared_ptr<Material> Get(std::string_view id);
    static std::shared_ptr<Material> Find(std::string_view id);
    // Adds or replaces the material under its name (data loaded from content).
    static void Register(std::shared_ptr<Material> material);
    static void Clear();
};

}  // namespace engine
