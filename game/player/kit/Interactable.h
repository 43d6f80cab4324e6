#pragma once
// Something in the world the player can use; the interactor finds it on what its probe hits.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Tessaly::Brackwell {

class Interactable : public engine::Component {
    DORVANE_OBJECT(Interactable, engine::Component)

public:
    std::string interactionText;

    static void Reflect(engine::TypeBuilder<Interactable>& t) { t.Field("interactionText", &Interactable::interactionText); }

    virtual void Interact(engine::SceneObject* actor) = 0;
    virtual const std::string& GetInteractionText() const { return interactionText; }
};

}  // namespace Tessaly::Brackwell
