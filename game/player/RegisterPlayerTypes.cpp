/*
 * Asks the engine for the types of the player's components, data and animator behaviours in one
 * fixed sequence, after the shooter kit has registered its own. The results of the calls are
 * dropped, so they are made for what the requests set up and not for a value. One enum is
 * registered by hand, just ahead of the component that uses it. Adding a type to the list takes
 * its header above and a line in the function.
 */
#include "game/player/RegisterPlayerTypes.h"

#include "game/player/UILoader.h"
#include "game/player/WeaponOverride.h"
#include "game/player/FlashLightHelper.h"
#include "game/player/OutlineSelectionChecker.h"
#include "game/player/PlayerCover.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerAssaultController.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerDamageEffect.h"
#include "game/player/PlayerDeathHandler.h"
#include "game/player/PlayerFOV.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/PlayerInvincibility.h"
#include "game/player/PlayerInvincibilityData.h"
#include "game/player/MatchFirstPersonMovement.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelLoader.h"
#include "game/player/PoseComplete.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/ScopeAimButton.h"
#include "game/player/RotateOnShoot.h"
#include "game/player/ScreenEdgeLook.h"
#include "game/player/SelectionOutline.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/player/AimHitSelectorController.h"
#include "game/player/CameraShakeController.h"
#include "game/player/ItemRotator.h"
#include "game/player/WeaponPreview.h"
#include "game/player/kit/RegisterKitTypes.h"

namespace Dorvane {

void RegisterPlayerTypes() {
    // The kit goes first, so its types are in place before player components that refer to them,
    // such as ScopeAimButton with its Inventory and Character.
    Tessaly::Brackwell::RegisterKitTypes();
    engine::TypeOf<WeaponOverride>();
    engine::TypeOf<UILoader>();
    engine::TypeOf<ItemRotator>();
    engine::TypeOf<WeaponPreview>();
    engine::TypeOf<Utilities::QuaternionClamp>();
    engine::TypeOf<ScopeAimButton>();
    engine::TypeOf<SelectionOutline>();
    engine::TypeOf<OutlineSelectionChecker>();
    engine::TypeOf<RotateOnShoot>();
    engine::TypeOf<PlayerFOV>();
    engine::TypeOf<FlashLightHelper>();
    engine::TypeOf<Data::PlayerInvincibilityData>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerHealth>();
    engine::TypeOf<Characters::Behaviours::Player::Skin::PlayerModel>();
    engine::TypeOf<Characters::Behaviours::Player::Skin::PlayerModelLoader>();
    engine::TypeOf<Characters::Behaviours::Player::ThirdPersonBehaviour>();
    engine::TypeOf<Utilities::AimHitSelectorController>();
    engine::TypeOf<Utilities::CameraShakeController>();
    engine::TypeOf<Characters::Behaviours::Player::MatchFirstPersonMovement>();
    engine::TypeOf<PoseComplete>();
    // Shares PoseComplete.h with the type before it, but needs its own line, as a request names a
    // single type.
    engine::TypeOf<TurnAroundComplete>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerInvincibility>();
    // The names and numbers are written out by hand, so a value added to CoverType or renumbered
    // there has to be changed here too. The list comes before PlayerCover, whose m_Cover holds one
    // of these values.
    engine::RegisterEnum<Characters::Behaviours::Player::PlayerCover::CoverType>(
        {{"None", 0}, {"Crouch", 1}, {"LeanLeft", 2}, {"LeanRight", 3}});
    engine::TypeOf<Characters::Behaviours::Player::PlayerCover>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerCoverBehaviour>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerDeathHandler>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerDamageEffect>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerInputListener>();
    engine::TypeOf<Utilities::ScreenEdgeLook>();
    engine::TypeOf<Characters::Player>();
    // CameraController has no header of its own name above; its declaration arrives through one of
    // the others, as do those of EnableRunningTrigger and JumpTrigger below. Removing an include
    // that looks idle can therefore break these lines.
    engine::TypeOf<Controllers::CameraController>();
    engine::TypeOf<Characters::Behaviours::Player::MoveToTarget>();
    engine::TypeOf<Characters::Behaviours::Player::LookAtTarget>();
    engine::TypeOf<Characters::Behaviours::Player::MoveAlongSpline>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerAssaultController>();
    engine::TypeOf<Characters::Behaviours::Player::EnableRunningTrigger>();
    engine::TypeOf<Characters::Behaviours::Player::JumpTrigger>();
    engine::TypeOf<Characters::Behaviours::Player::PlayerChangeCover>();
}

}  // namespace Dorvane
