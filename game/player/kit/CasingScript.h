#pragma once
// A spent casing thrown from the weapon's ejection port: kicked out with a random force and twist,
// tumbling as it falls, clinking once on the ground when sound is on, gone after its despawn time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace Tessaly::Brackwell {
class KitAudioSource;
}

namespace Tessaly::Brackwell::Legacy {

class CasingScript final : public engine::Component {
    DORVANE_OBJECT(CasingScript, engine::Component)

public:
    float minimumXForce = 0.0f;
    float maximumXForce = 0.0f;
    float minimumYForce = 0.0f;
    float maximumYForce = 0.0f;
    float minimumZForce = 0.0f;
    float maximumZForce = 0.0f;
    float minimumRotation = 0.0f;
    float maximumRotation = 0.0f;
    float despawnTime = 1.0f;
    std::vector<std::string> casingSounds;
    engine::Ref<KitAudioSource> audioSource;
    float speed = 2500.0f;

    static void Reflect(engine::TypeBuilder<CasingScript>& t);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine PlaySound();
};

}  // namespace Tessaly::Brackwell::Legacy
