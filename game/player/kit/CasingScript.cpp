/*
 * Kicks the casing's body once in Awake, then lets Start schedule its removal, give it a random
 * orientation and begin the sound routine, while FixedUpdate keeps it spinning. The force and
 * twist ranges are reflected fields whose defaults are zero, so an unconfigured casing gets no
 * kick.
 */
#include "game/player/kit/CasingScript.h"

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/kit/AudioManagerService.h"
#include "game/player/kit/KitAudioSource.h"

namespace Tessaly::Brackwell::Legacy {

void CasingScript::Reflect(engine::TypeBuilder<CasingScript>& t) {
    t.Field("minimumXForce", &CasingScript::minimumXForce)
        .Field("maximumXForce", &CasingScript::maximumXForce)
        .Field("minimumYForce", &CasingScript::minimumYForce)
        .Field("maximumYForce", &CasingScript::maximumYForce)
        .Field("minimumZForce", &CasingScript::minimumZForce)
        .Field("maximumZForce", &CasingScript::maximumZForce)
        .Field("minimumRotation", &CasingScript::minimumRotation)
        .Field("maximumRotation", &CasingScript::maximumRotation)
        .Field("despawnTime", &CasingScript::despawnTime)
        .Field("casingSounds", &CasingScript::casingSounds)
        .Field("audioSource", &CasingScript::audioSource)
        .Field("speed", &CasingScript::speed);
}

void CasingScript::Awake() {
    auto* body = GetObject().GetComponent<engine::Rigidbody>();
    // Without a rigidbody only the kick is skipped; spin, sound and removal do not depend on it.
    if (!body) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    body->AddRelativeTorque(engine::Vec3(engine::random::Range(minimumRotation, maximumRotation),
                                         engine::random::Range(minimumRotation, maximumRotation),
                                         engine::random::Range(minimumRotation, maximumRotation) * dt));
    body->AddRelativeForce(engine::Vec3(engine::random::Range(minimumXForce, maximumXForce),
                                        engine::random::Range(minimumYForce, maximumYForce),
                                        engine::random::Range(minimumZForce, maximumZForce)));
}

void CasingScript::Start() {
    // The default of 1 second outlasts the longest sound delay of 0.85; a shorter time can remove
    // the casing before it clinks.
    GetWorld().Destroy(GetObject(), despawnTime);
    GetTransform().SetRotation(engine::math::Euler(engine::Vec3(engine::random::Range(0.0f, 360.0f), engine::random::Range(0.0f, 360.0f),
                                                                engine::random::Range(0.0f, 360.0f))));
    StartRoutine(PlaySound());
}

void CasingScript::FixedUpdate() {
    // At the default speed a delta of 0.02 seconds gives 50 degrees, turned forward about x and
    // then backward about y.
    const float degrees = speed * GetWorld().GetTime().DeltaTime();
    GetTransform().Rotate(engine::Vec3(degrees, 0.0f, 0.0f));
    GetTransform().Rotate(engine::Vec3(0.0f, -degrees, 0.0f));
}

engine::Routine CasingScript::PlaySound() {
    if (!AudioManagerService::IsAudioEnabled()) co_return;
    co_await engine::Seconds(engine::random::Range(0.25f, 0.85f));
    // Looked up after the wait, since the source may have gone in the meantime.
    KitAudioSource* source = audioSource.Get();
    if (!source || casingSounds.empty()) co_return;
    // The index must stay below the size, so this relies on the integer range leaving out its
    // upper bound; the check above rules out an empty list.
    source->clip = casingSounds[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(casingSounds.size())))];
    source->Play();
}

}  // namespace Tessaly::Brackwell::Legacy
