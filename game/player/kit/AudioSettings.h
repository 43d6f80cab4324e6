/*
 * Holds the volume, positional blend and clean-up choice of one sound as plain values, filled by
 * the constructor or through reflection and read through the accessors. The defaults give a flat
 * sound at full volume.
 */
#pragma once
// How a kit one-shot sound plays.
#include "engine/reflect/Reflect.h"

namespace Tessaly::Brackwell {

struct AudioSettings {
    // Left false, the audio service starts no clean-up routine for the object it creates.
    bool automaticCleanup = false;
    float volume = 1.0f;
    // 0 flat, 1 fully positional.
    float spatialBlend = 0.0f;

    AudioSettings() = default;
    AudioSettings(float volumeValue, float spatialBlendValue, bool automaticCleanupValue)
        : automaticCleanup(automaticCleanupValue), volume(volumeValue), spatialBlend(spatialBlendValue) {}

    static void Reflect(engine::TypeBuilder<AudioSettings>& t) {
        t.Field("automaticCleanup", &AudioSettings::automaticCleanup)
            .Field("volume", &AudioSettings::volume)
            .Field("spatialBlend", &AudioSettings::spatialBlend);
    }

    bool AutomaticCleanup() const { return automaticCleanup; }
    float Volume() const { return volume; }
    float SpatialBlend() const { return spatialBlend; }
};

}  // namespace Tessaly::Brackwell
