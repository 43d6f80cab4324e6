#pragma once
// The animator parameter ids that the non-player characters share, made once.
#include <cstdint>

namespace Dorvane::Characters {

struct AnimHashes {
    static const std::int32_t AttackKey;       // "Attack", trigger
    static const std::int32_t ReloadKey;       // "Reloading", trigger
    static const std::int32_t SpeedXKey;       // "SpeedX", float
    static const std::int32_t SpeedYKey;       // "SpeedY", float
    static const std::int32_t IsAlertedKey;    // "IsAlerted", bool
    static const std::int32_t CrouchWalk;      // "CrouchWalk", bool
    static const std::int32_t IsDeadKey;       // "IsDead", bool
    static const std::int32_t Death;           // "Death", int
    static const std::int32_t HostageIdleId;   // "HostageIdleId", int
    static const std::int32_t EnemyIdleId;     // "EnemyIdleId", int
    static const std::int32_t EnemyPlayIdle;   // "PlayIdle", trigger
    static const std::int32_t HeldHostageKey;  // "HeldHostage", bool
    static const std::int32_t KillHostageKey;  // "KillHostage", trigger
    static const std::int32_t TakeCover;       // "TakeCover", trigger
    static const std::int32_t LeaveCover;      // "LeaveCover", trigger
    static const std::int32_t AimInCover;      // "AimInCover", trigger
    static const std::int32_t IsInCover;       // "IsInCover", bool
    static const std::int32_t CoverType;       // "CoverType", int
    static const std::int32_t CrouchFire;      // "CrouchFire", bool
    static const std::int32_t StandingCrouch;  // "StandingCrouch", bool
    static const std::int32_t ShieldAimKey;    // "ShieldAim", bool
    static const std::int32_t InStandingPlace; // "InStandingPlace", bool
    static const std::int32_t HitEffect;       // "Hit", trigger
    static const std::int32_t HitId;           // "HitId", int
    static const std::int32_t PreviewIdle;     // "Preview Idle", trigger
};

}  // namespace Dorvane::Characters
