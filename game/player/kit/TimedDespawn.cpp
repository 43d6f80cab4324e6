/*
 * Schedules its object's destruction m_Seconds after Start, without a per-frame countdown.
 */
#include "game/player/kit/TimedDespawn.h"

#include "engine/core/World.h"

namespace Tessaly::Brackwell {

void TimedDespawn::Start() { GetWorld().Destroy(GetObject(), m_Seconds); }

}  // namespace Tessaly::Brackwell
