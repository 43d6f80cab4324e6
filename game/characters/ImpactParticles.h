#pragma once
// What a bullet leaves where it lands: a pooled impact effect and a sound chosen by the struck surface's
// tag (blood, metal, dirt, concrete, wood; practice targets are wood). One per mission scene.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObjectPool;
}

namespace Dorvane::Characters {

// One look of an impact: its template (a pooled effect that returns itself after its own timer) and the
// pool made from it when the scene starts.
struct ImpactVariations {
    std::string m_ImpactPrefab;
    engine::Ref<engine::SceneObjectPool> Pool;

    static void Reflect(engine::TypeBuilder<ImpactVariations>& t);
};

class ImpactParticles : public engine::Component {
    DORVANE_OBJECT(ImpactParticles, engine::Component)

public:
    std::vector<ImpactVariations> bloodVariations;
    std::vector<ImpactVariations> metalVariations;
    std::vector<ImpactVariations> dirtVariations;
    std::vector<ImpactVariations> concreteVariations;
    std::vector<ImpactVariations> woodVariations;
    std::string m_BloodSFX;
    std::string m_MetalSFX;
    std::string m_DirtSFX;
    std::string m_ConcreteSFX;
    std::string m_WoodSFX;

    static void Reflect(engine::TypeBuilder<ImpactParticles>& t);
    static ImpactParticles* Instance();

    // Shows a random effect of the tag's set at `position` facing `normal` (and plays its sound when
    // asked); false for a tag without a set, or when the scene has no impact effects.
    static bool ShowImpactParticle(std::string_view particleTag, const engine::Vec3& position, const engine::Vec3& normal,
                                   bool playSFX);
    // Whether a surface with this tag gets an impact effect.
    static bool KnowsTag(std::string_view particleTag);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Set {
        std::vector<ImpactVariations>* variations;
        const std::string* sound;
    };
    Set SetFor(std::string_view tag);
    bool Show(std::string_view tag, const engine::Vec3& position, const engine::Vec3& normal, bool playSFX);
    void BuildPools(std::vector<ImpactVariations>& variations, const char* setName);
};

}  // namespace Dorvane::Characters
