/*
 * Takes a tank from idle through burning to exploded. Update notices isHit and calls StartBurning,
 * which starts the effects and the timer routine; from then on Update spins and drives the tank
 * each frame. When the timer ends, Blast stops the hiss, runs KitBlast, hurts characters through
 * OnBlast and destroys the object. Nothing here clears burning or exploded, so the sequence runs
 * once.
 */
#include "game/player/kit/GasTankScript.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/kit/KitAudioSource.h"
#include "game/player/kit/KitBlast.h"

#include <algorithm>

namespace Tessaly::Brackwell::Legacy {

void GasTankScript::Reflect(engine::TypeBuilder<GasTankScript>& t) {
    t.Field("explosionTimer", &GasTankScript::explosionTimer)
        .Field("maxRotationSpeed", &GasTankScript::maxRotationSpeed)
        .Field("rotationAcceleration", &GasTankScript::rotationAcceleration)
        .Field("moveSpeed", &GasTankScript::moveSpeed)
        .Field("audioPitchIncrease", &GasTankScript::audioPitchIncrease)
        .Field("explosionRadius", &GasTankScript::explosionRadius)
        .Field("explosionForce", &GasTankScript::explosionForce)
        .Field("damageRadius", &GasTankScript::damageRadius)
        .Field("damageAmount", &GasTankScript::damageAmount)
        .Field("characterPush", &GasTankScript::characterPush)
        .Field("destroyedTankPrefab", &GasTankScript::destroyedTankPrefab)
        .Field("explosionPrefab", &GasTankScript::explosionPrefab)
        .Field("flameParticles", &GasTankScript::flameParticles)
        .Field("smokeParticles", &GasTankScript::smokeParticles)
        .Field("flameSound", &GasTankScript::flameSound)
        .Field("impactSound", &GasTankScript::impactSound);
}

void GasTankScript::Update() {
    // Ends the spin, the push and the pitch rise once the tank has blown.
    if (exploded) return;
    // Falls through after lighting, so the tank already spins and moves in the frame the hit is
    // noticed.
    if (isHit && !burning) StartBurning();
    if (!burning) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // With the defaults the spin gains 360 degrees per second each second, so it reaches the 720
    // limit after 2 seconds, one second before the 3 second timer ends. A frame of 0.02 seconds
    // adds 7.2.
    rotationSpeed = std::min(maxRotationSpeed, rotationSpeed + rotationAcceleration * dt);
    GetTransform().Rotate(engine::Vec3(0.0f, rotationSpeed * dt, 0.0f));
    // moveSpeed means two things here. A non-kinematic body takes it as an acceleration and keeps
    // gaining speed; with no body, or a kinematic one, the transform moves at that constant speed,
    // 2 units per second by default.
    if (auto* body = GetObject().GetComponent<engine::Rigidbody>(); body && !body->IsKinematic())
        body->AddRelativeForce(engine::Vec3(0.0f, 0.0f, moveSpeed), engine::ForceMode::Acceleration);
    else GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * (moveSpeed * dt));
    // Grows from whatever pitch the source has: at 0.5 per second, a 3 second burn adds about 1.5.
    if (KitAudioSource* hiss = flameSound.Get()) hiss->SetPitch(hiss->pitch + audioPitchIncrease * dt);
}

void GasTankScript::StartBurning() {
    // Update tests this flag before calling, which keeps the effects and the timer from being
    // started a second time.
    burning = true;
    if (engine::ParticleSystem* flame = flameParticles.Get()) flame->Play();
    if (engine::ParticleSystem* smoke = smokeParticles.Get()) smoke->Play();
    if (KitAudioSource* hiss = flameSound.Get()) hiss->Play();
    StartRoutine(ExplodeAfterTimer());
}

// Does not look at the burning state, so an unlit tank knocks too.
void GasTankScript::OnCollisionEnter(const engine::Collision&) {
    if (KitAudioSource* knock = impactSound.Get()) knock->Play();
}

engine::Routine GasTankScript::ExplodeAfterTimer() {
    co_await engine::Seconds(explosionTimer);
    Blast();
}

// Measures from the position passed in, which need not be the tank's own; Blast passes the tank's
// position and ignores the returned count.
int GasTankScript::OnBlast(const engine::Vec3& position) {
    return DamageCharactersInRange(*this, position, damageRadius, damageAmount, characterPush);
}

void GasTankScript::Blast() {
    exploded = true;
    if (KitAudioSource* hiss = flameSound.Get()) hiss->Stop();
    KitBlastSettings settings;
    settings.radius = explosionRadius;
    settings.force = explosionForce;
    settings.destroyedPrefab = destroyedTankPrefab;
    settings.explosionPrefab = explosionPrefab;
    KitBlast(*this, settings);
    OnBlast(GetTransform().Position());
    // Comes last because KitBlast and OnBlast still need the object and its transform.
    GetWorld().Destroy(GetObject());
}

}  // namespace Tessaly::Brackwell::Legacy
