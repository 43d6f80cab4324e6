#pragma once
// The kit's first-person rig with the player's survival components (the player tests' fixture) and a
// HUD canvas below the player, built in code: what the controls, the crosshair and the switch need.
#include "../../player/SurvivalFixture.h"

#include "engine/core/RefCodec.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/player/AimHitSelection.h"

namespace hud_test {

// What the aim ray hits, as the test sets it.
class FakeAimHit final : public Dorvane::IAimHitSelector {
public:
    engine::SceneObject* HitObject() const override { return hit; }
    engine::SceneObject* hit = nullptr;
};

class HudRig : public kit_test::SurvivalFixture {
protected:
    HudRig() { Dorvane::IAimHitSelector::SetCurrent(&aim); }
    ~HudRig() override { Dorvane::IAimHitSelector::SetCurrent(nullptr); }

    // A screen canvas below the player (or at the root), 540 x 960 pixels.
    engine::SceneObject& HudCanvas(bool belowPlayer = true) {
        engine::SceneObject& object = h->GetWorld().CreateObject("HUD", belowPlayer ? player : nullptr);
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Canvas>();
        keys->Screen(h->GetTime().FrameCount() + 1, 540, 960);
        return object;
    }
    engine::SceneObject& Widget(const std::string& name, engine::SceneObject& parent, engine::Vec2 at = {0, 0}, engine::Vec2 size = {100, 100}) {
        engine::SceneObject& object = h->GetWorld().CreateObject(name, &parent);
        auto* rect = object.AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
        return object;
    }
    engine::SceneObject& Layered(const std::string& name, int layer) {
        engine::SceneObject& object = h->GetWorld().CreateObject(name);
        object.SetLayer(layer);
        return object;
    }
    engine::Vec2 Fire() const { return input->VirtualControlValue("FireButton"); }

    FakeAimHit aim;
};

}  // namespace hud_test
