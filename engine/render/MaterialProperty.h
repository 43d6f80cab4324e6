#pragma once
// Material properties by interned id: a name is looked up once (PropertyId::Of, or one of the constants
// below), and reading or setting a property by id is an integer compare, no string work. Hit flashes set
// a float every frame; they keep the id.
#include <string>
#include <string_view>

namespace engine {

class PropertyId {
public:
    constexpr PropertyId() = default;
    // The id of a name, the same for the same name for the whole process.
    static PropertyId Of(std::string_view name);
    const std::string& Name() const;
    constexpr int Value() const { return m_value; }
    constexpr bool Valid() const { return m_value >= 0; }
    friend constexpr bool operator==(PropertyId a, PropertyId b) { return a.m_value == b.m_value; }

private:
    friend struct MaterialProperties;
    constexpr explicit PropertyId(int value) : m_value(value) {}
    int m_value = -1;
};

// The properties the engine's shading reads, with fixed ids.
struct MaterialProperties {
    static constexpr PropertyId Color{0};           // "_Color": replaces the base colour
    static constexpr PropertyId OverrideAlbedo{1};  // "_OverrideAlbedo" 0..1: towards white (hit flashes)
    static constexpr PropertyId Saturation{2};      // "_Saturation" 0..1, default 1: towards grey (death)
    static constexpr PropertyId MainTexture{3};     // "_MainTex": the texture
};

}  // namespace engine
