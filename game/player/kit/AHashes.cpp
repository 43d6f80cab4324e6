/*
 * Hashes the animator parameter names once, as the static members are initialised, so other code
 * can pass integer ids instead of strings. Each text has to be the parameter's own name, spaces
 * included, since a mistyped one still compiles and yields an id.
 */
#include "game/player/kit/AHashes.h"

#include "engine/anim/Animator.h"

namespace Tessaly::Brackwell {

namespace {
// Runs during static initialisation, whose order between source files C++ does not fix, so another
// file's static initialiser must not count on these ids being set.
std::int32_t H(const char* name) { return engine::Animator::StringToHash(name); }
}  // namespace

const std::int32_t AHashes::Leaning = H("Leaning");
const std::int32_t AHashes::Aim = H("Aim");
const std::int32_t AHashes::Crouching = H("Crouching");
const std::int32_t AHashes::LeaningInput = H("Leaning Input");
const std::int32_t AHashes::Stop = H("Stop");
const std::int32_t AHashes::Reloading = H("Reloading");
const std::int32_t AHashes::Inspecting = H("Inspecting");
const std::int32_t AHashes::Meleeing = H("Meleeing");
const std::int32_t AHashes::Grenading = H("Grenading");
// The id comes from the text "Bolt Action", not from the member's name. Renaming a member changes
// no id; editing its string does.
const std::int32_t AHashes::Bolt = H("Bolt Action");
const std::int32_t AHashes::Holstering = H("Holstering");
const std::int32_t AHashes::Holstered = H("Holstered");
const std::int32_t AHashes::Running = H("Running");
const std::int32_t AHashes::Lowered = H("Lowered");
const std::int32_t AHashes::AlphaActionOffset = H("Alpha Action Offset");
const std::int32_t AHashes::AlphaIKHandLeft = H("Alpha IK Hand Left");
const std::int32_t AHashes::AlphaIKHandRight = H("Alpha IK Hand Right");
const std::int32_t AHashes::AimingAlpha = H("Aiming");
const std::int32_t AHashes::Movement = H("Movement");
const std::int32_t AHashes::LeaningForward = H("Leaning Forward");
const std::int32_t AHashes::AimingSpeedMultiplier = H("Aiming Speed Multiplier");
const std::int32_t AHashes::Turning = H("Turning");
const std::int32_t AHashes::Horizontal = H("Horizontal");
const std::int32_t AHashes::Vertical = H("Vertical");
const std::int32_t AHashes::PlayRateLocomotionForward = H("Play Rate Locomotion Forward");
const std::int32_t AHashes::PlayRateLocomotionSideways = H("Play Rate Locomotion Sideways");
const std::int32_t AHashes::PlayRateLocomotionBackwards = H("Play Rate Locomotion Backwards");

}  // namespace Tessaly::Brackwell
