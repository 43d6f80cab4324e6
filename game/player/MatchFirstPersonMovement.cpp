/*
 * Makes a body model trail the player's position and rotation while copying animation parameters
 * from the player's own animator. Start finds the player and the model loader, and following
 * begins once a model is loaded, either at once or when the loader's event fires. From then on
 * Update passes the frame time to Follow.
 */
#include "game/player/MatchFirstPersonMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelLoader.h"
#include "game/player/kit/Character.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::Player {

void MatchFirstPersonMovement::Reflect(engine::TypeBuilder<MatchFirstPersonMovement>&) {}

// Looked up through the loader on each call, so the result is whichever model is current, or null
// when there is none.
engine::Animator* MatchFirstPersonMovement::Animator() const {
    Skin::PlayerModel* model = _playerModelLoader ? _playerModelLoader->CurrentPlayerModel() : nullptr;
    return model ? model->Animator.Get() : nullptr;
}

void MatchFirstPersonMovement::Start() {
    _player = Characters::Player::Instance();
    if (Tessaly::Brackwell::Character* kit = _player ? _player->AssetCharacter() : nullptr) _playerAnimator = kit->CharacterAnimator();
    _playerModelLoader = GetComponentInParent<Skin::PlayerModelLoader>();
    if (!_playerModelLoader) return;
    if (_playerModelLoader->CurrentPlayerModel())
        Init();
    else
        Listen(_playerModelLoader->OnPlayerModelLoaded, [this] { Init(); });
}

void MatchFirstPersonMovement::Init() { _doUpdate = true; }

void MatchFirstPersonMovement::Update() { Follow(GetWorld().GetTime().DeltaTime()); }

void MatchFirstPersonMovement::Follow(float deltaTime) {
    if (!_doUpdate || !_player) return;
    engine::Transform& own = GetTransform();
    const engine::Transform& player = _player->GetTransform();
    // The share of the gap closed this step: at 1/60 s it is about 0.17, and from 0.1 s upwards it
    // clamps to 1 and the model lands exactly on the player. A zero frame time moves nothing.
    const float rate = std::clamp(deltaTime * kFollowRate, 0.0f, 1.0f);
    own.SetPosition(engine::math::Lerp(own.Position(), player.Position(), rate));
    own.SetRotation(engine::math::Slerp(own.Rotation(), player.Rotation(), rate));
    engine::Animator* model = Animator();
    engine::Animator* arms = _playerAnimator.Get();
    // The pose has already been followed by now; a missing animator skips only the parameters.
    if (!model || !arms) return;
    model->SetFloat("Speed", arms->GetFloat("Vertical"), kSpeedDamp, deltaTime);
    model->SetBool("Crouching", arms->GetBool("Crouching"));
    model->SetBool("Running", arms->GetBool("Running"));
}

}  // namespace Dorvane::Characters::Behaviours::Player
