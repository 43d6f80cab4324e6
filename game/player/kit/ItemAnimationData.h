/*
 * Supplies tuning values and computes no motion from them. The Reflect functions register each
 * asset's fields by name, and a weapon's component holds references to the assets it uses. Readers
 * go through the abstract component, which hands out plain pointers that belong to the references,
 * then take vectors, springs or curves from the asset. Item and camera are told apart in two ways:
 * leaning keeps both in one asset, while recoil uses a separate asset for each.
 */
#pragma once
// A weapon's view-motion data: where it rests in each state, how it lowers, leans and recoils. The
// records are data assets shared by the weapons of a class; ItemAnimationData on the weapon names them.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/player/kit/ACurves.h"
#include "game/player/kit/MotionType.h"

namespace Tessaly::Brackwell {

// The ten offsets as a plain record.
struct Offsets {
    engine::Vec3 standingLocation{0.0f};
    engine::Vec3 standingRotation{0.0f};
    engine::Vec3 aimingLocation{0.0f};
    engine::Vec3 aimingRotation{0.0f};
    engine::Vec3 runningLocation{0.0f};
    engine::Vec3 runningRotation{0.0f};
    engine::Vec3 crouchingLocation{0.0f};
    engine::Vec3 crouchingRotation{0.0f};
    engine::Vec3 actionLocation{0.0f};
    engine::Vec3 actionRotation{0.0f};

    // Written once for both the plain record and the asset, so the two register the same names. T
    // must declare all ten members under these names, so a new offset has to go into both types as
    // well as into this list.
    template <typename T>
    static void ReflectOffsets(engine::TypeBuilder<T>& t) {
        // Each string is given separately from its member pointer, so renaming a member does not
        // change the registered name.
        t.Field("standingLocation", &T::standingLocation)
            .Field("standingRotation", &T::standingRotation)
            .Field("aimingLocation", &T::aimingLocation)
            .Field("aimingRotation", &T::aimingRotation)
            .Field("runningLocation", &T::runningLocation)
            .Field("runningRotation", &T::runningRotation)
            .Field("crouchingLocation", &T::crouchingLocation)
            .Field("crouchingRotation", &T::crouchingRotation)
            .Field("actionLocation", &T::actionLocation)
            .Field("actionRotation", &T::actionRotation);
    }
    static void Reflect(engine::TypeBuilder<Offsets>& t) { ReflectOffsets(t); }
};

// The same ten vectors as Offsets, in a form that several weapons can refer to. They are declared
// directly here because ReflectOffsets forms its member pointers from the type it is given.
class ItemOffsets final : public engine::DataAsset {
    DORVANE_OBJECT(ItemOffsets, engine::DataAsset)

public:
    engine::Vec3 standingLocation{0.0f};
    engine::Vec3 standingRotation{0.0f};
    engine::Vec3 aimingLocation{0.0f};
    engine::Vec3 aimingRotation{0.0f};
    engine::Vec3 runningLocation{0.0f};
    engine::Vec3 runningRotation{0.0f};
    engine::Vec3 crouchingLocation{0.0f};
    engine::Vec3 crouchingRotation{0.0f};
    engine::Vec3 actionLocation{0.0f};
    engine::Vec3 actionRotation{0.0f};

    static void Reflect(engine::TypeBuilder<ItemOffsets>& t) { Offsets::ReflectOffsets(t); }
};

// One set of spring settings is stored for both offsets, so location and rotation have no separate
// tuning. An asset with nothing filled in holds zero offsets.
class LowerData final : public engine::DataAsset {
    DORVANE_OBJECT(LowerData, engine::DataAsset)

public:
    Tessaly::SpringSettings interpolation;
    engine::Vec3 locationOffset{0.0f};
    engine::Vec3 rotationOffset{0.0f};

    static void Reflect(engine::TypeBuilder<LowerData>& t) {
        t.Field("interpolation", &LowerData::interpolation)
            .Field("locationOffset", &LowerData::locationOffset)
            .Field("rotationOffset", &LowerData::rotationOffset);
    }
};

// Four curve sets chosen by two questions: weapon or camera, and aiming or not.
class LeaningData final : public engine::DataAsset {
    DORVANE_OBJECT(LeaningData, engine::DataAsset)

public:
    Tessaly::ACurves itemAiming;
    Tessaly::ACurves itemStanding;
    Tessaly::ACurves cameraAiming;
    Tessaly::ACurves cameraStanding;

    // The weapon's or the camera's curves, aiming or not.
    const Tessaly::ACurves* GetCurves(MotionType motionType, bool aiming) const {
        // The result points into this asset rather than to a copy, so it must not be kept longer
        // than the asset lives. Camera with aiming true gives cameraAiming; Item with aiming false
        // gives itemStanding.
        switch (motionType) {
            case MotionType::Item:
                return aiming ? &itemAiming : &itemStanding;
            case MotionType::Camera:
                return aiming ? &cameraAiming : &cameraStanding;
        }
        // Catches a motion type without a case above, so the caller gets usable curves and never
        // null.
        return &itemStanding;
    }

    static void Reflect(engine::TypeBuilder<LeaningData>& t) {
        t.Field("itemAiming", &LeaningData::itemAiming)
            .Field("itemStanding", &LeaningData::itemStanding)
            .Field("cameraAiming", &LeaningData::cameraAiming)
            .Field("cameraStanding", &LeaningData::cameraStanding);
    }
};

// Each state pairs a curve set with its own multiplier. Unlike LeaningData there is no selector
// here, so the reader must take the multiplier and the curves from the same state.
class RecoilData final : public engine::DataAsset {
    DORVANE_OBJECT(RecoilData, engine::DataAsset)

public:
    // Stored beside the curves and not applied by this class. A multiplier of 1 leaves the values
    // it scales unchanged.
    float standingStateMultiplier = 1.0f;
    Tessaly::ACurves standingState;
    float aimingStateMultiplier = 1.0f;
    Tessaly::ACurves aimingState;

    static void Reflect(engine::TypeBuilder<RecoilData>& t) {
        t.Field("standingStateMultiplier", &RecoilData::standingStateMultiplier)
            .Field("standingState", &RecoilData::standingState)
            .Field("aimingStateMultiplier", &RecoilData::aimingStateMultiplier)
            .Field("aimingState", &RecoilData::aimingState);
    }
};

// Lets the motion code read a weapon's data without depending on the class that stores it. It
// holds no data itself, so an implementation must answer each getter.
class ItemAnimationDataBehaviour : public engine::Component {
    DORVANE_OBJECT(ItemAnimationDataBehaviour, engine::Component)

public:
    virtual RecoilData* GetCameraRecoilData() const = 0;
    virtual RecoilData* GetWeaponRecoilData() const = 0;
    virtual RecoilData* GetRecoilData(MotionType motionType) const = 0;
    virtual LowerData* GetLowerData() const = 0;
    virtual LeaningData* GetLeaningData() const = 0;
    virtual ItemOffsets* GetItemOffsets() const = 0;
};

// Stores one reference per asset and two for recoil, because the camera and the weapon recoil from
// separate records. Weapons that name the same asset share it, so a change made through a returned
// pointer reaches all of them.
class ItemAnimationData final : public ItemAnimationDataBehaviour {
    DORVANE_OBJECT(ItemAnimationData, ItemAnimationDataBehaviour)

public:
    // A reference that was not filled in gives its getter nothing to return, so callers should
    // test the pointer before use.
    engine::Ref<ItemOffsets> itemOffsets;
    engine::Ref<LowerData> lowerData;
    engine::Ref<LeaningData> leaningData;
    engine::Ref<RecoilData> cameraRecoilData;
    engine::Ref<RecoilData> weaponRecoilData;

    static void Reflect(engine::TypeBuilder<ItemAnimationData>& t) {
        t.Field("itemOffsets", &ItemAnimationData::itemOffsets)
            .Field("lowerData", &ItemAnimationData::lowerData)
            .Field("leaningData", &ItemAnimationData::leaningData)
            .Field("cameraRecoilData", &ItemAnimationData::cameraRecoilData)
            .Field("weaponRecoilData", &ItemAnimationData::weaponRecoilData);
    }

    RecoilData* GetCameraRecoilData() const override { return cameraRecoilData.Get(); }
    RecoilData* GetWeaponRecoilData() const override { return weaponRecoilData.Get(); }
    // Anything other than Item gets the camera's record, while LeaningData::GetCurves falls back
    // to the item's standing curves. A new motion type would therefore need a decision in both
    // places.
    RecoilData* GetRecoilData(MotionType motionType) const override {
        return motionType == MotionType::Item ? GetWeaponRecoilData() : GetCameraRecoilData();
    }
    LowerData* GetLowerData() const override { return lowerData.Get(); }
    LeaningData* GetLeaningData() const override { return leaningData.Get(); }
    ItemOffsets* GetItemOffsets() const override { return itemOffsets.Get(); }
};

}  // namespace Tessaly::Brackwell
