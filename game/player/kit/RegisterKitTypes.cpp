/*
 * Makes the kit's enums and types known to the engine's reflection in one call. Enums are given as
 * pairs of name and number, while class types go through TypeOf, whose result is dropped because
 * the call is made for its effect. The motion types and the character state hook enums come from
 * two helper functions called partway through, so the list here is not the whole set.
 */
#include "game/player/kit/RegisterKitTypes.h"

#include "engine/reflect/FieldCodec.h"
#include "game/player/kit/AudioManagerService.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/CharacterAnimationEventHandler.h"
#include "game/player/kit/CharacterStateHooks.h"
#include "game/player/kit/CasingScript.h"
#include "game/player/kit/GasTankScript.h"
#include "game/player/kit/Grip.h"
#include "game/player/kit/ImpactScript.h"
#include "game/player/kit/Inventory.h"
#include "game/player/kit/KitAudioSource.h"
#include "game/player/kit/Laser.h"
#include "game/player/kit/LaserToggleInput.h"
#include "game/player/kit/LightSource.h"
#include "game/player/kit/Magazine.h"
#include "game/player/kit/Muzzle.h"
#include "game/player/kit/Scope.h"
#include "game/player/kit/ExplosiveBarrelScript.h"
#include "game/player/kit/Projectile.h"
#include "game/player/kit/RecoilHelper.h"
#include "game/player/kit/TargetScript.h"
#include "game/player/kit/TimedDespawn.h"
#include "game/player/kit/Weapon.h"
#include "game/player/kit/WeaponAnimationEventHandler.h"
#include "game/player/kit/WeaponAttachmentManager.h"
#include "game/player/kit/WeaponSkinPalette.h"
#include "game/player/kit/RegisterMotionTypes.h"

namespace Tessaly::Brackwell {

void RegisterKitTypes() {
    // The names are paired with their numbers by hand, so a change to CrosshairType's values has
    // to be repeated here; "XShape", for example, stands for 3.
    engine::RegisterEnum<CrosshairType>(
        {{"None", 0}, {"DefaultFourSided", 1}, {"HorizontalOnly", 2}, {"XShape", 3}, {"TShape", 4}, {"Circular", 5}});
    engine::RegisterEnum<LaserType>({{"Lasersight", 0}, {"Flashlight", 1}});
    // Nothing here finds types by itself, so a new component needs a line of its own to be part of
    // this call.
    engine::TypeOf<AudioManagerService>();
    engine::TypeOf<KitAudioSource>();
    engine::TypeOf<LightSource>();
    engine::TypeOf<Scope>();
    engine::TypeOf<Muzzle>();
    engine::TypeOf<Laser>();
    engine::TypeOf<Grip>();
    engine::TypeOf<Magazine>();
    engine::TypeOf<WeaponAttachmentManager>();
    engine::TypeOf<WeaponSkinPalette>();
    engine::TypeOf<Weapon>();
    engine::TypeOf<TimedDespawn>();
    engine::TypeOf<LaserToggleInput>();
    engine::TypeOf<Legacy::Projectile>();
    engine::TypeOf<Legacy::TargetScript>();
    engine::TypeOf<Legacy::ExplosiveBarrelScript>();
    engine::TypeOf<Legacy::ImpactScript>();
    // Brings in the movement, look and motion types together with the MotionType and ApplyMode
    // enums.
    RegisterMotionTypes();
    RegisterCharacterStateHookEnums();
    engine::TypeOf<RecoilHelper>();
    engine::TypeOf<Inventory>();
    engine::TypeOf<Character>();
    engine::TypeOf<CharacterAnimationEventHandler>();
    engine::TypeOf<BoltBehaviour>();
    engine::TypeOf<PlaySoundBehaviour>();
    engine::TypeOf<PlaySoundCharacterBehaviour>();
    engine::TypeOf<Legacy::GasTankScript>();
    engine::TypeOf<Legacy::CasingScript>();
    engine::TypeOf<WeaponAnimationEventHandler>();
}

}  // namespace Tessaly::Brackwell
