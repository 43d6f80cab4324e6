/*
 * Separates the queries other code may make from the component that does the casting. Interactor's
 * Update writes the hit and the interactable together, and the getters return those stored values
 * without casting again.
 */
#pragma once
// The interaction probe: each frame a sphere cast along the interactor's forward finds the interactable
// in front; the interact action uses it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputAction.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/kit/Interactable.h"

#include <cstdint>

namespace Tessaly::Brackwell {

class InteractorBehaviour : public engine::Component {
    DORVANE_OBJECT(InteractorBehaviour, engine::Component)

public:
    virtual bool CanInteract() const = 0;
    virtual const engine::RaycastHit& GetHitResult() const = 0;
    virtual Interactable* GetInteractable() const = 0;
};

class Interactor final : public InteractorBehaviour {
    DORVANE_OBJECT(Interactor, InteractorBehaviour)

public:
    // Its transform gives the cast's origin and direction; while it is unset nothing is found.
    engine::Ref<engine::SceneObject> interactor;
    // All 32 bits are set, so the default mask filters nothing out.
    std::uint32_t mask = 0xFFFFFFFFu;
    float radius = 1.0f;
    float maxDistance = 5.0f;

    static void Reflect(engine::TypeBuilder<Interactor>& t);

    void Update() override;
    // The interact action.
    void TryInteract(const engine::InputActionContext& context);

    bool CanInteract() const override { return true; }
    // The collider, rigidbody and object pointers in this result are null even after a hit; use
    // GetInteractable for the target.
    const engine::RaycastHit& GetHitResult() const override { return hitResult; }
    Interactable* GetInteractable() const override { return interactable.Get(); }

private:
    engine::RaycastHit hitResult;
    // Can be empty although hitResult holds a hit, when the object hit has no Interactable.
    engine::Ref<Interactable> interactable;
};

}  // namespace Tessaly::Brackwell
