#pragma once
// The animator parameter ids shared by the character, the lowering, the leaning and the arm rig: each
// the animator's hash of a parameter name of the arms' controllers.
#include <cstdint>

namespace Tessaly::Brackwell {

struct AHashes {
    static const std::int32_t Leaning;
    static const std::int32_t Aim;
    static const std::int32_t Crouching;
    static const std::int32_t LeaningInput;
    static const std::int32_t Stop;
    static const std::int32_t Reloading;
    static const std::int32_t Inspecting;
    static const std::int32_t Meleeing;
    static const std::int32_t Grenading;
    static const std::int32_t Bolt;
    static const std::int32_t Holstering;
    static const std::int32_t Holstered;
    static const std::int32_t Running;
    static const std::int32_t Lowered;
    static const std::int32_t AlphaActionOffset;
    static const std::int32_t AlphaIKHandLeft;
    static const std::int32_t AlphaIKHandRight;
    // Hashes "Aiming": the authored parameter has no second word.
    static const std::int32_t AimingAlpha;
    static const std::int32_t Movement;
    static const std::int32_t LeaningForward;
    static const std::int32_t AimingSpeedMultiplier;
    static const std::int32_t Turning;
    static const std::int32_t Horizontal;
    static const std::int32_t Vertical;
    static const std::int32_t PlayRateLocomotionForward;
    static const std::int32_t PlayRateLocomotionSideways;
    static const std::int32_t PlayRateLocomotionBackwards;
};

}  // namespace Tessaly::Brackwell
