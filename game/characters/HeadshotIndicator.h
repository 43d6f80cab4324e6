#pragma once
// On a head: its hits show head numbers, and a hit that empties the health is a headshot: it counts for
// the headshot challenge, shows the headshot label above the head and plays the headshot sound.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Dorvane::Characters {

class DamageReceiver;

class HeadshotIndicator : public engine::Component {
    DORVANE_OBJECT(HeadshotIndicator, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<HeadshotIndicator>&) {}
    void Awake() override;

private:
    void OnHeadshot();
    engine::Ref<DamageReceiver> receiver;
};

}  // namespace Dorvane::Characters
