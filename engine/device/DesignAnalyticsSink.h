#pragma once
// The design-analytics service SDK.
#include "engine/device/AnalyticsTypes.h"

namespace engine::device {

class DesignAnalyticsSink {
public:
    virtual ~DesignAnalyticsSink() = default;

    // Safe to call more than once; only the first call counts.
    virtual void Initialize() = 0;
    virtual bool Initialized() const = 0;

    virtual void TrackProgression(const ProgressionEvent& event) = 0;
    virtual void TrackResource(const ResourceEvent& event) = 0;
    virtual void TrackDesign(const DesignEvent& event) = 0;
};

}  // namespace engine::device
