#pragma once
// The helicopter set pieces reach into the player's rig (its movers, look and movement) while they
// carry it.
#include "engine/core/SceneObject.h"
#include "game/player/Player.h"

namespace Dorvane::SetPieces {

inline engine::SceneObject* PlayerObject() {
    auto* player = Characters::Player::Instance();
    return player ? &player->GetObject() : nullptr;
}

// T on the player's object or below it, inactive objects included.
template <typename T>
T* OnPlayer() {
    engine::SceneObject* player = PlayerObject();
    return player ? player->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace Dorvane::SetPieces
