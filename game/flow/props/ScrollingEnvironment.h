#pragma once
// An endless backdrop: two copies of one tile slide towards -z one tile length per m_ScrollingDuration;
// when the front tile has left, the two swap and the one that left jumps back behind the other.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Dorvane::Utilities {

class ScrollingEnvironment : public engine::Component {
    DORVANE_OBJECT(ScrollingEnvironment, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_ScrollingObject;  // one tile; its local z scale is its length
    float m_ScrollingDuration = 10.0f;                    // seconds per tile length

    static void Reflect(engine::TypeBuilder<ScrollingEnvironment>& t);

    void Start() override;

    void SpawnScrollingObject();
    void StartSpawn(engine::SceneObject& first, engine::SceneObject& second);
    engine::SceneObject* Copy() const { return copy.Get(); }

private:
    engine::Vec3 scrollingPoint1{0.0f};
    engine::Vec3 scrollingPoint2{0.0f};
    engine::Ref<engine::SceneObject> copy;
};

}  // namespace Dorvane::Utilities
