/*
 * Hashes each animator parameter name once, during static initialisation, so that code such as
 * Character and Bandit hands the animator an integer and not a string. The constants get their
 * values at run time, so a static object in another source file that reads one in its own
 * initialiser may still find 0.
 */
#include "game/characters/AnimHashes.h"

#include "engine/anim/Animator.h"

namespace Dorvane::Characters {

namespace {
std::int32_t Id(const char* name) { return engine::Animator::StringToHash(name); }
}  // namespace

const std::int32_t AnimHashes::AttackKey = Id("Attack");
const std::int32_t AnimHashes::ReloadKey = Id("Reloading");
const std::int32_t AnimHashes::SpeedXKey = Id("SpeedX");
const std::int32_t AnimHashes::SpeedYKey = Id("SpeedY");
const std::int32_t AnimHashes::IsAlertedKey = Id("IsAlerted");
const std::int32_t AnimHashes::CrouchWalk = Id("CrouchWalk");
const std::int32_t AnimHashes::IsDeadKey = Id("IsDead");
const std::int32_t AnimHashes::Death = Id("Death");
const std::int32_t AnimHashes::HostageIdleId = Id("HostageIdleId");
const std::int32_t AnimHashes::EnemyIdleId = Id("EnemyIdleId");
// The hashed text decides which parameter is meant, not the constant's name; here the two differ.
const std::int32_t AnimHashes::EnemyPlayIdle = Id("PlayIdle");
const std::int32_t AnimHashes::HeldHostageKey = Id("HeldHostage");
const std::int32_t AnimHashes::KillHostageKey = Id("KillHostage");
const std::int32_t AnimHashes::TakeCover = Id("TakeCover");
const std::int32_t AnimHashes::LeaveCover = Id("LeaveCover");
const std::int32_t AnimHashes::AimInCover = Id("AimInCover");
const std::int32_t AnimHashes::IsInCover = Id("IsInCover");
const std::int32_t AnimHashes::CoverType = Id("CoverType");
const std::int32_t AnimHashes::CrouchFire = Id("CrouchFire");
const std::int32_t AnimHashes::StandingCrouch = Id("StandingCrouch");
const std::int32_t AnimHashes::ShieldAimKey = Id("ShieldAim");
const std::int32_t AnimHashes::InStandingPlace = Id("InStandingPlace");
const std::int32_t AnimHashes::HitEffect = Id("Hit");
const std::int32_t AnimHashes::HitId = Id("HitId");
// The space is part of the parameter name and goes into the hash.
const std::int32_t AnimHashes::PreviewIdle = Id("Preview Idle");

}  // namespace Dorvane::Characters
