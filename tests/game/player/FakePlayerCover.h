#pragma once
// A stand-in for the player's cover, as the weapon lowering and the hiding avoidance read it.
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "game/characters/PlayerTarget.h"

namespace kit_test {

class FakeCover final : public engine::Component, public Dorvane::Characters::IPlayerTarget {
    DORVANE_OBJECT(FakeCover, engine::Component)

public:
    bool inCover = false;
    engine::SceneObject* Eye() const override { return nullptr; }
    bool IsInCover() const override { return inCover; }
    engine::EventSink<>& WeaponFiredEvent() override { return fired; }
    engine::EventSink<bool>& ScopingEvent() override { return scoping; }
    bool DealDamage(int, Dorvane::Characters::DamageType) override { return true; }
    bool CanBeShot() const override { return !inCover; }
    bool MustGetHit() const override { return false; }

private:
    engine::Event<FakeCover> fired;
    engine::Event<FakeCover, bool> scoping;
};

}  // namespace kit_test
