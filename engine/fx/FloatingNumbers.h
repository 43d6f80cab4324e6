#pragma once
// FloatingNumbers: damage numbers and short labels that appear at a world position, rise and fade out
// (state level; the render module draws Visible() in screen space through the main camera).
//
// A FloatingNumberStyle (data asset) says how one kind looks and moves: colour, size, rise, duration,
// when the fade starts, scale from start to end, random scatter of the spawn point, prefix/suffix, clock.
// SetActive(false) hides every number and refuses new ones (the kill camera); numbers keep ageing
// meanwhile. Scene unloads clear them all. At most m_MaxNumbers live at once; the oldest gives way.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class World;

class FloatingNumberStyle : public DataAsset {
    DORVANE_OBJECT(FloatingNumberStyle, DataAsset)

public:
    std::string m_Name;
    Color m_Color = Color::White();
    float m_FontSize = 36.0f;
    float m_Duration = 1.0f;
    float m_RiseDistance = 1.0f;  // world units over the duration
    float m_FadeStart = 0.5f;     // fraction of the duration after which alpha falls to 0
    float m_StartScale = 1.0f;
    float m_EndScale = 1.0f;
    Vec3 m_RandomOffset{0.0f};    // spawn scatter, each axis up to ± this
    std::string m_Prefix;
    std::string m_Suffix;
    std::string m_Text;           // labels ("HEADSHOT"): shown when spawned without a number
    bool m_UseUnscaledTime = false;

    static void Reflect(TypeBuilder<FloatingNumberStyle>& t);
};

struct FloatingNumber {
    std::string text;
    std::string styleName;
    Vec3 origin{0.0f};
    Vec3 position{0.0f};
    Color color;
    float fontSize = 36.0f;
    float scale = 1.0f;
    float age = 0.0f;
    // from the style, copied so a style asset may be released while its numbers live
    float duration = 1.0f;
    float rise = 1.0f;
    float fadeStart = 0.5f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    Color baseColor;
    bool unscaled = false;
};

class FloatingNumbers : public WorldSystem {
public:
    explicit FloatingNumbers(World& world) : m_world(world) {}

    static FloatingNumbers& Install(World& world);

    std::size_t m_MaxNumbers = 256;

    // prefix + number + suffix; false (nothing shown) while inactive.
    bool Spawn(const FloatingNumberStyle& style, const Vec3& position, int number);
    // A label: `text`, or the style's m_Text when empty.
    bool SpawnText(const FloatingNumberStyle& style, const Vec3& position, std::string text = {});

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    const std::vector<FloatingNumber>& Numbers() const { return m_numbers; }
    // What the renderer draws: nothing while inactive.
    const std::vector<FloatingNumber>& Visible() const { return m_active ? m_numbers : m_none; }
    void Clear() { m_numbers.clear(); }

    void AfterUpdate() override;
    void OnSceneUnloading(Scene& scene) override;
    void Step(float scaledDelta, float unscaledDelta);

private:
    World& m_world;
    bool m_active = true;
    std::vector<FloatingNumber> m_numbers;
    std::vector<FloatingNumber> m_none;
};

}  // namespace engine
