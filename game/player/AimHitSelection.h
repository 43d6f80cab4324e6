#pragma once
// What the weapon would hit where the crosshair points, as the aim selection reads it. The aim-hit
// selector of the mission camera sets itself as the current one; until one exists nothing is hit.
namespace engine {
class SceneObject;
}

namespace Dorvane {

class IAimHitSelector {
public:
    virtual ~IAimHitSelector() = default;
    virtual engine::SceneObject* HitObject() const = 0;

    static IAimHitSelector* Current();
    static void SetCurrent(IAimHitSelector* selector);
};

}  // namespace Dorvane
