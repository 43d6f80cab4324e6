/*
 * Passes the set piece types to engine::TypeOf, one call per type, from a single function that
 * other code can call. The results are discarded, so the calls matter only for what TypeOf does
 * with a type. The function takes no input, keeps no state of its own and has no branches.
 */
#include "game/flow/setpieces/RegisterSetPieceTypes.h"

#include "game/flow/setpieces/Doors.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/flow/setpieces/HelicopterPathAfterRoom.h"
#include "game/flow/setpieces/HelicopterRide.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/flow/setpieces/PlayerInteractionController.h"
#include "game/flow/setpieces/TutorialLevel.h"

namespace Dorvane {

void RegisterSetPieceTypes() {
    // Types are named at compile time and nothing here scans for them, so a new set piece needs
    // its header included above and a line of its own in this list. The base InteractionZone and
    // the zones for pickups are listed separately; naming one does not name the other here.
    engine::TypeOf<Environment::Door>();
    engine::TypeOf<Environment::SlidingDoor>();
    engine::TypeOf<Utilities::DoorOpen>();
    engine::TypeOf<GarageDoor>();
    engine::TypeOf<ContinuousRotationHandler>();
    engine::TypeOf<Interactions::InteractionZone>();
    engine::TypeOf<Interactions::ItemPickupInteractionZone>();
    engine::TypeOf<Interactions::GrenadePickupInteractionZone>();
    engine::TypeOf<Interactions::GunPickupInteractionZone>();
    engine::TypeOf<Interactions::GrenadeInterationZone>();
    engine::TypeOf<DoorOpenInteraction>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerInteractionController>();
    engine::TypeOf<Tutorial_Level_Scripts::TutorialLevel>();
    engine::TypeOf<Tutorial_Level_Scripts::TutorialUI>();
    engine::TypeOf<Tutorial_Level_Scripts::ShootButtonTutorialNew>();
    engine::TypeOf<UI::TutorialVictoryUI>();
    engine::TypeOf<UI::ShootButtonTutorial>();
    engine::TypeOf<HelicopterDoor>();
    engine::TypeOf<HellCopterMovement>();
    engine::TypeOf<HellCopterMovementStopper>();
    engine::TypeOf<SpiralMovement>();
    engine::TypeOf<StartLevelFromHelicopter>();
    engine::TypeOf<HelicopterMoveAlongPath>();
    engine::TypeOf<HelicopterChangePath>();
    engine::TypeOf<HelicopterChangeDirection>();
    engine::TypeOf<HelicopterTakeOff>();
    engine::TypeOf<Helicopter>();
    engine::TypeOf<HelicopterCameraShake>();
    engine::TypeOf<CallPlayerToHelicopter>();
    engine::TypeOf<RoomEndHelicopterTrigger>();
    engine::TypeOf<Environment::HelicopterHoverTrigger>();
    engine::TypeOf<HelicopterPathAfterRoom>();
}

}  // namespace Dorvane
