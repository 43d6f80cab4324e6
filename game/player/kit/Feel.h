#pragma once
// How the camera and the weapon feel in each of the character's states: the resting offset, the sway and
// the jump, fall and landing curves, for standing, crouching, aiming and running. A preset holds one feel
// for the camera and one for the weapon; the records live inline in the preset's file.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/player/kit/ACurves.h"
#include "game/player/kit/MotionType.h"

#include <vector>

namespace engine {
class Animator;
}

namespace Tessaly::Brackwell {

struct FeelStateOffset {
    engine::Vec3 offsetLocation{0.0f};
    SpringSettings springSettingsLocation;
    engine::Vec3 offsetRotation{0.0f};
    SpringSettings springSettingsRotation;

    static void Reflect(engine::TypeBuilder<FeelStateOffset>& t) {
        t.Field("offsetLocation", &FeelStateOffset::offsetLocation)
            .Field("springSettingsLocation", &FeelStateOffset::springSettingsLocation)
            .Field("offsetRotation", &FeelStateOffset::offsetRotation)
            .Field("springSettingsRotation", &FeelStateOffset::springSettingsRotation);
    }
};

struct SwayDirection {
    float locationMultiplier = 0.0f;
    std::vector<engine::AnimationCurve> locationCurves;
    float rotationMultiplier = 0.0f;
    std::vector<engine::AnimationCurve> rotationCurves;

    static void Reflect(engine::TypeBuilder<SwayDirection>& t) {
        t.Field("locationMultiplier", &SwayDirection::locationMultiplier)
            .Field("locationCurves", &SwayDirection::locationCurves)
            .Field("rotationMultiplier", &SwayDirection::rotationMultiplier)
            .Field("rotationCurves", &SwayDirection::rotationCurves);
    }
};

struct SwayType {
    SwayDirection horizontal;
    SwayDirection vertical;

    static void Reflect(engine::TypeBuilder<SwayType>& t) {
        t.Field("horizontal", &SwayType::horizontal).Field("vertical", &SwayType::vertical);
    }
};

struct SwayData {
    SwayType look;
    SwayType movement;
    SpringSettings springSettings;

    static void Reflect(engine::TypeBuilder<SwayData>& t) {
        t.Field("look", &SwayData::look).Field("movement", &SwayData::movement).Field("springSettings", &SwayData::springSettings);
    }
};

struct FeelState {
    FeelStateOffset offset;
    SwayData swayData;
    ACurves jumpingCurves;
    ACurves fallingCurves;
    ACurves landingCurves;

    static void Reflect(engine::TypeBuilder<FeelState>& t) {
        t.Field("offset", &FeelState::offset)
            .Field("swayData", &FeelState::swayData)
            .Field("jumpingCurves", &FeelState::jumpingCurves)
            .Field("fallingCurves", &FeelState::fallingCurves)
            .Field("landingCurves", &FeelState::landingCurves);
    }
};

struct Feel {
    FeelState standing;
    FeelState crouching;
    FeelState aiming;
    FeelState running;

    // Running beats aiming, aiming beats crouching, by the animator's bools.
    const FeelState& GetState(const engine::Animator* animator) const;

    static void Reflect(engine::TypeBuilder<Feel>& t) {
        t.Field("standing", &Feel::standing)
            .Field("crouching", &Feel::crouching)
            .Field("aiming", &Feel::aiming)
            .Field("running", &Feel::running);
    }
};

class FeelPreset final : public engine::DataAsset {
    DORVANE_OBJECT(FeelPreset, engine::DataAsset)

public:
    Feel cameraFeel;
    Feel itemFeel;

    // The camera's or the weapon's feel; none for any other motion type.
    const Feel* GetFeel(MotionType motionType) const;

    static void Reflect(engine::TypeBuilder<FeelPreset>& t) {
        t.Field("cameraFeel", &FeelPreset::cameraFeel).Field("itemFeel", &FeelPreset::itemFeel);
    }
};

// Beside the character: the feel preset the view motions read.
class FeelManager final : public engine::Component {
    DORVANE_OBJECT(FeelManager, engine::Component)

public:
    engine::Ref<FeelPreset> preset;

    FeelPreset* Preset() const { return preset.Get(); }
    void SetPreset(FeelPreset* value) { preset = value; }

    static void Reflect(engine::TypeBuilder<FeelManager>& t) { t.Field("preset", &FeelManager::preset); }
};

}  // namespace Tessaly::Brackwell
