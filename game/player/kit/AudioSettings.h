#pragma once
// How a kit one-shot sound plays.
namespace Tessaly::Brackwell {

struct AudioSettings {
    bool automaticCleanup = false;
    float volume = 1.0f;
    // 0 flat, 1 fully positional.
    float spatialBlend = 0.0f;

    AudioSettings() = default;
    AudioSettings(float volumeValue, float spatialBlendValue, bool automaticCleanupValue)
        : automaticCleanup(automaticCleanupValue), volume(volumeValue), spatialBlend(spatialBlendValue) {}

    bool AutomaticCleanup() const { return automaticCleanup; }
    float Volume() const { return volume; }
    float SpatialBlend() const { return spatialBlend; }
};

}  // namespace Tessaly::Brackwell
