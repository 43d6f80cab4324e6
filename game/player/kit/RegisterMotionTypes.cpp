/*
 * Registers the kit's movement, input, feel and view-motion types, along with two enums, through
 * the engine's reflection. RegisterKitTypes calls it as one of its steps, so code that runs that
 * function needs no separate call. The list is written out by hand, and a new motion class has to
 * be added to it.
 */
#include "game/player/kit/RegisterMotionTypes.h"

#include "engine/reflect/FieldCodec.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/CharacterKinematics.h"
#include "game/player/kit/Interactor.h"
#include "game/player/kit/CrouchingInput.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/HidingAvoidance.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/LeaningInput.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/Movement.h"
#include "game/player/kit/TimeHandler.h"
#include "game/player/kit/JumpMotion.h"
#include "game/player/kit/LandMotion.h"
#include "game/player/kit/LeaningMotion.h"
#include "game/player/kit/LoweredMotion.h"
#include "game/player/kit/MotionApplier.h"
#include "game/player/kit/OffsetMotion.h"
#include "game/player/kit/RecoilMotion.h"
#include "game/player/kit/SwayMotion.h"
#include "game/player/kit/WallAvoidance.h"

namespace Tessaly::Brackwell {

void RegisterMotionTypes() {
    // The numbers have to follow the enum if its values change: Camera is 0 and Item is 1.
    engine::RegisterEnum<MotionType>({{"Camera", 0}, {"Item", 1}});
    engine::TypeOf<Movement>();
    engine::TypeOf<CrouchingInput>();
    engine::TypeOf<LowerWeapon>();
    engine::TypeOf<HidingAvoidance>();
    engine::TypeOf<WallAvoidance>();
    engine::TypeOf<LeaningInput>();
    engine::TypeOf<TimeHandler>();
    engine::TypeOf<CameraLook>();
    engine::TypeOf<CharacterKinematics>();
    engine::TypeOf<Interactor>();
    // The data types from here on are what the motions read while running: SwayMotion takes its
    // curves from a FeelPreset, RecoilMotion from the RecoilData of the equipped item.
    engine::TypeOf<FeelPreset>();
    engine::TypeOf<FeelManager>();
    engine::TypeOf<ItemOffsets>();
    engine::TypeOf<LowerData>();
    engine::TypeOf<LeaningData>();
    engine::TypeOf<RecoilData>();
    engine::TypeOf<ItemAnimationData>();
    engine::RegisterEnum<ApplyMode>({{"Override", 0}, {"Add", 1}});
    engine::TypeOf<MotionApplier>();
    engine::TypeOf<OffsetMotion>();
    engine::TypeOf<SwayMotion>();
    engine::TypeOf<JumpMotion>();
    engine::TypeOf<LandMotion>();
    engine::TypeOf<LeaningMotion>();
    engine::TypeOf<LoweredMotion>();
    engine::TypeOf<RecoilMotion>();
}

}  // namespace Tessaly::Brackwell
