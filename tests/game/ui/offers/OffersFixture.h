#pragma once
// The offers on the game's content: the level manager on a chosen level, a mission controller when the
// test plays a mission, and a stand-in player whose health, input and weapon the offers reach through
// the player seams.
#include "tests/game/ui/RewardScreensFixture.h"

#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerLink.h"
#include "game/progression/IEquippedWeaponHolder.h"
#include "tests/support/StandInPlayer.h"
#include "game/services/ButtonPlus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/UIPanel.h"

namespace rewards_test {

// The player's input listener and the kit's weapon damage, as the special weapon offer uses them.
class PlayerKitStandIn : public engine::Component, public Dorvane::IPlayerInput, public Dorvane::IEquippedWeaponHolder {
    DORVANE_OBJECT(PlayerKitStandIn, engine::Component)

public:
    engine::EventSink<bool>& InputBlockChangedEvent() override { return OnInputBlockChanged; }
    void SetInputEnabled(bool enabled) override { inputEnabled = enabled; }
    Dorvane::Data::WeaponData* GetEquippedWeaponData() override { return nullptr; }
    int GetEquippedWeaponDamage() const override { return damage; }
    void SetEquippedWeaponDamage(int value) override { damage = value; }

    engine::Event<PlayerKitStandIn, bool> OnInputBlockChanged;
    void BlockInput(bool blocked) const { OnInputBlockChanged.Raise(blocked); }
    bool inputEnabled = true;
    int damage = 0;
};

class Offers : public RewardScreens {
protected:
    Dorvane::LevelManager& Levels(int levelNumber) {
        auto& levels = Asset<Dorvane::LevelManager>("LevelManager");
        levels.PlayLevel(levelNumber);
        return levels;
    }
    // A mission scene: its controller and the stand-in player at full health.
    Dorvane::Testing::StandInPlayer& Mission(int maxHealth = 100) {
        h->GetWorld().CreateObject("LevelController").AddComponent<Dorvane::LevelController>()->m_AutoStartMission = false;
        auto& player = Dorvane::Testing::StandInPlayer::Spawn(h->GetWorld(), nullptr, engine::Vec3(0.0f), maxHealth);
        kit = player.GetObject().AddComponent<PlayerKitStandIn>();
        return player;
    }

    PlayerKitStandIn* kit = nullptr;
};

}  // namespace rewards_test
