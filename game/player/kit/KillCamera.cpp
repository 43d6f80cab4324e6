/*
 * Keeps the shared kill-camera pointer, null at start, and registers a callback that sets it to
 * null again.
 */
#include "game/player/kit/KillCamera.h"

#include "engine/base/StaticReset.h"

namespace Tessaly::Brackwell {

IKillCamera* KillCamera::Current = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.KillCamera", [] { KillCamera::Current = nullptr; }};
}  // namespace

}  // namespace Tessaly::Brackwell
