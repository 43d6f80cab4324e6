/*
 * Switches the player between a third-person body view and the first-person camera. Start waits
 * for the model loader and holds the scene reveal meanwhile; Init then attaches the gun holder,
 * shows the body and either poses it or starts the run at once. When the walk nearly reaches its
 * target, HideThirdPersonCamera blends back to first person, and a completed room or a changed
 * cover brings the body view up again after a delay. If no model arrives, OnModelFailed restores
 * first person and lets the run go on.
 */
#include "game/player/ThirdPersonBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/flow/SceneLoader.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MatchFirstPersonMovement.h"
#include "game/player/MoveAlongSpline.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerChangeCover.h"
#include "game/player/PlayerCover.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelLoader.h"
#include "game/player/kit/Character.h"

namespace Dorvane::Characters::Behaviours::Player {

namespace {
// Animator parameter names; they must match the model's animator exactly, including the space in
// the lean names.
const char* const kInitialPose = "InitialPose";
const char* const kLeanLeft = "Lean Left";
const char* const kLeanRight = "Lean Right";
}  // namespace

ThirdPersonBehaviour* ThirdPersonBehaviour::Instance = nullptr;

void ThirdPersonBehaviour::Reflect(engine::TypeBuilder<ThirdPersonBehaviour>& t) {
    t.Field("GunHolder", &ThirdPersonBehaviour::GunHolder)
        .Field("m_VCam", &ThirdPersonBehaviour::m_VCam)
        .Field("m_BlendSettings", &ThirdPersonBehaviour::m_BlendSettings)
        .Field("m_DefaultEaseInTime", &ThirdPersonBehaviour::m_DefaultEaseInTime)
        .Field("m_SkipPosingAtStart", &ThirdPersonBehaviour::m_SkipPosingAtStart)
        .Field("m_VCamZoomInOffset", &ThirdPersonBehaviour::m_VCamZoomInOffset)
        .Field("m_ZoomInDuration", &ThirdPersonBehaviour::m_ZoomInDuration)
        .Field("m_ZoomInCurve", &ThirdPersonBehaviour::m_ZoomInCurve);
}

// Asked of the loader at each call, so no pointer to an earlier model is kept here. Null while
// there is no model or it has no animator, which callers have to test.
engine::Animator* ThirdPersonBehaviour::Animator() const {
    Skin::PlayerModel* model = _playerModelLoader ? _playerModelLoader->CurrentPlayerModel() : nullptr;
    return model ? model->Animator.Get() : nullptr;
}

engine::SceneObject* ThirdPersonBehaviour::Mesh() const {
    Skin::PlayerModel* model = _playerModelLoader ? _playerModelLoader->CurrentPlayerModel() : nullptr;
    return model ? model->Mesh.Get() : nullptr;
}

// Changes the referenced settings object in place. Index 0 is the blend timed for the opening,
// index 1 the one timed for the return to first person; a missing object or an index past the list
// is ignored.
void ThirdPersonBehaviour::SetBlendTime(std::size_t index, float seconds) {
    engine::CameraBlendSettings* blends = m_BlendSettings.Get();
    if (blends && index < blends->m_CustomBlends.size()) blends->m_CustomBlends[index].m_Blend.m_Time = seconds;
}

void ThirdPersonBehaviour::SetFirstPersonCameraLive(bool live) {
    // The camera component, not its object: the first-person camera object also carries the weapons.
    engine::SceneObject* eye = _player ? _player->GetEyeTransform() : nullptr;
    if (auto* camera = eye ? eye->GetComponent<engine::VirtualCamera>() : nullptr) camera->SetEnabled(live);
}

void ThirdPersonBehaviour::SetDepthCamera(bool on) {
    if (Tessaly::Brackwell::Character* kit = _player ? _player->AssetCharacter() : nullptr) kit->TurnOnFirstPersonDepthCamera(on);
}

void ThirdPersonBehaviour::StartRun() {
    if (MoveAlongSpline* run = _moveAlongSpline.Get()) run->SetMove(true);
}

void ThirdPersonBehaviour::SetPlayerTransform() {
    // Awake calls this before Start has filled _player, hence the fallback to the player's
    // instance.
    Characters::Player* player = _player ? _player.Get() : Characters::Player::Instance();
    if (!player) return;
    GetTransform().SetPosition(player->GetTransform().Position());
    GetTransform().SetRotation(player->GetTransform().Rotation());
}

void ThirdPersonBehaviour::Awake() {
    Instance = this;
    _matchFirstPersonMovement = GetComponent<MatchFirstPersonMovement>();
    if (_matchFirstPersonMovement) _matchFirstPersonMovement->SetEnabled(false);
    // With a start pose the first blend takes 0 seconds, a cut to the pose camera, and
    // OnPoseComplete puts the normal time back. Without a pose the normal time holds from the
    // beginning.
    SetBlendTime(0, m_SkipPosingAtStart ? m_DefaultEaseInTime : 0.0f);
    SetPlayerTransform();
}

void ThirdPersonBehaviour::OnDisable() {
    // The zero time must not stay in the settings object if this is disabled during the pose.
    SetBlendTime(0, m_DefaultEaseInTime);
    zoom.Kill();
    slide.Kill();
}

void ThirdPersonBehaviour::OnDestroy() {
    // A rig destroyed before its model arrived must not keep the level covered.
    ReleaseReveal();
    if (Instance == this) Instance = nullptr;
}

void ThirdPersonBehaviour::Start() {
    _player = Characters::Player::Instance();
    if (_player) {
        _moveAlongSpline = _player->GetComponent<MoveAlongSpline>();
        _moveToTarget = _player->GetComponent<MoveToTarget>();
    }
    // The run is held from here. A missing loader, a failed model, a skipped pose and a completed
    // pose each release it through StartRun.
    if (MoveAlongSpline* run = _moveAlongSpline.Get()) run->SetMove(false);
    _playerModelLoader = GetComponent<Skin::PlayerModelLoader>();
    if (!_playerModelLoader) {
        engine::log::Error("ThirdPersonBehaviour: {} has no PlayerModelLoader; the view stays first person", GetObject().Path());
        // No camera has been switched and no reveal is held yet, so the run is the one thing to
        // release.
        StartRun();
        return;
    }
    if (!m_SkipPosingAtStart) {
        if (engine::VirtualCamera* camera = m_VCam.Get()) {
            camera->SetPriority(100);
            camera->GetObject().SetActive(true);
        }
        SetFirstPersonCameraLive(false);
        SetDepthCamera(false);
    }
    if (SceneLoader::Instance) {
        // Counts this rig among the scene loader's processes, so the reveal waits for the model.
        // holdingReveal records that one decrease is owed.
        SceneLoader::Instance->IncrementProcessCount();
        holdingReveal = true;
    }
    Skin::PlayerModelLoader& loader = *_playerModelLoader;
    // The loader may have finished before this Start, too early for its events to be heard, so the
    // result is checked before listening.
    if (loader.IsFinished()) {
        if (loader.CurrentPlayerModel())
            Init();
        else
            OnModelFailed();
        return;
    }
    Listen(loader.OnPlayerModelLoaded, [this] { Init(); });
    Listen(loader.OnPlayerModelFailed, [this] { OnModelFailed(); });
}

void ThirdPersonBehaviour::ReleaseReveal() {
    // Several paths call this, and Init can reach it twice by way of OnModelFailed; the flag
    // matches one increment with one decrease.
    if (!holdingReveal) return;
    holdingReveal = false;
    if (SceneLoader::Instance) SceneLoader::Instance->DecreaseProcessCount();
}

void ThirdPersonBehaviour::OnModelFailed() {
    ReleaseReveal();
    engine::log::Error("ThirdPersonBehaviour: no player model; the view stays first person");
    // Takes back the camera changes Start made for the pose.
    if (engine::VirtualCamera* camera = m_VCam.Get()) camera->GetObject().SetActive(false);
    SetFirstPersonCameraLive(true);
    SetDepthCamera(true);
    StartRun();
}

void ThirdPersonBehaviour::Init() {
    ReleaseReveal();
    Skin::PlayerModel* model = _playerModelLoader->CurrentPlayerModel();
    if (!model) return OnModelFailed();
    hasModel = true;
    // The rest position that ShowThirdPersonCamera returns to after a lean has slid the mesh
    // sideways.
    if (engine::SceneObject* mesh = model->Mesh.Get()) _meshStartingPosition = mesh->GetTransform().LocalPosition();
    if (engine::SceneObject* holder = GunHolder.Get(); holder && model->GunHolder) {
        holder->SetParent(model->GunHolder.Get(), false);
        // Resetting the local placement after parenting puts the holder exactly on the model's own
        // holder, whatever offset it had before.
        holder->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
        holder->GetTransform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        holder->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    }
    // The order matters: showing enables the first-person matching, and the pose step then
    // disables it until the pose is complete.
    ShowThirdPersonCamera();
    ShowPoseAtStart();
    // Another loaded event would run Init again for its model. The listeners must be added just
    // once, or room and walk events would be handled twice.
    if (subscribed) return;
    subscribed = true;
    if (LevelController* level = LevelController::Instance())
        Listen(level->OnRoomStarted, [this](Environment::Room& room) { OnRoomStarted(room); });
    if (MoveToTarget* walk = _moveToTarget.Get()) Listen(walk->OnTargetAlmostReached, [this] { OnPlayerAlmostMovedToTarget(); });
}

void ThirdPersonBehaviour::ShowThirdPersonCamera() {
    isShowing = true;
    if (_matchFirstPersonMovement) _matchFirstPersonMovement->SetEnabled(true);
    SetDepthCamera(false);
    // A slide still running would overwrite the position restored below.
    slide.Kill();
    if (engine::SceneObject* mesh = Mesh()) {
        mesh->GetTransform().SetLocalPosition(_meshStartingPosition);
        mesh->SetActive(true);
    }
    // A lean-out played at the last spot would otherwise carry into every later run.
    if (engine::Animator* animator = Animator()) {
        animator->SetBool(kLeanLeft, false);
        animator->SetBool(kLeanRight, false);
    }
    engine::VirtualCamera* camera = m_VCam.Get();
    if (!camera) return;
    camera->GetObject().SetActive(true);
    zoom.Kill();
    if (m_SkipPosingAtStart) {
        // Without a start pose the camera goes straight to the offset where the zoom would end.
        camera->SetFollowOffset(m_VCamZoomInOffset);
        return;
    }
    // A Ref and not the raw pointer: the tween is linked to this component's life, not the
    // camera's, so its callbacks have to test whether the camera still exists.
    engine::Ref<engine::VirtualCamera> target(camera);
    zoom = engine::Tweens::To<engine::Vec3>([target] { return target ? target->FollowOffset() : engine::Vec3(0.0f); },
                                            [target](engine::Vec3 v) {
                                                if (target) target->SetFollowOffset(v);
                                            },
                                            m_VCamZoomInOffset, m_ZoomInDuration)
               .SetLink(Life());
    // A curve without keys is not used, and the tween keeps its default ease.
    if (!m_ZoomInCurve.Keys().empty()) {
        engine::AnimationCurve curve = m_ZoomInCurve;
        zoom.SetEase([curve](float t) { return curve.Evaluate(t); });
    }
}

void ThirdPersonBehaviour::ShowPoseAtStart() {
    if (m_SkipPosingAtStart) {
        SetBlendTime(0, m_DefaultEaseInTime);
        StartRun();
        return;
    }
    // Run, walk and matching stay off until OnPoseComplete turns them on. InitialPose is 0 during
    // the pose and -1 afterwards.
    if (MoveAlongSpline* run = _moveAlongSpline.Get()) run->SetMove(false);
    if (MoveToTarget* walk = _moveToTarget.Get()) walk->SetEnabled(false);
    if (_matchFirstPersonMovement) _matchFirstPersonMovement->SetEnabled(false);
    if (engine::Animator* animator = Animator()) animator->SetInt(kInitialPose, 0);
}

// Reached from the animator behaviours PoseComplete and TurnAroundComplete. It lifts the holds set
// by ShowPoseAtStart and replaces the zero blend time from Awake.
void ThirdPersonBehaviour::OnPoseComplete() {
    SetBlendTime(0, m_DefaultEaseInTime);
    StartRun();
    if (MoveToTarget* walk = _moveToTarget.Get()) walk->SetEnabled(true);
    if (_matchFirstPersonMovement) _matchFirstPersonMovement->SetEnabled(true);
    if (engine::Animator* animator = Animator()) animator->SetInt(kInitialPose, -1);
}

void ThirdPersonBehaviour::OnRoomStarted(Environment::Room& room) {
    // The last room, and rooms that opt out, do not bring the body view back on completion.
    if (!room.IsLastRoom() && !room.DontShowTPSAfterCompletion()) Listen(room.OnRoomComplete, [this] { OnRoomCompleted(); });
    for (PlayerChangeCover* change : room.GetObject().GetComponents<PlayerChangeCover>())
        if (change && !change->DontShowTPSAfterCompletion()) Listen(change->OnPlayerChangedCover, [this] { OnPlayerChangedCover(); });
}

void ThirdPersonBehaviour::OnRoomCompleted() {
    if (hasModel) Invoke("ShowThirdPersonCamera", kShowAgainDelay, [this] { ShowThirdPersonCamera(); });
}

void ThirdPersonBehaviour::OnPlayerChangedCover() {
    if (hasModel) Invoke("ShowThirdPersonCamera", kShowAgainDelay, [this] { ShowThirdPersonCamera(); });
}

void ThirdPersonBehaviour::OnPlayerAlmostMovedToTarget() {
    // A walk can also near its target while first person is already up; there is nothing to hide
    // then.
    if (!isShowing) return;
    if (LookAtTarget* look = _player ? _player->GetComponent<LookAtTarget>() : nullptr) look->ForceLookAtTarget();
    HideThirdPersonCamera();
}

void ThirdPersonBehaviour::HideThirdPersonCamera() {
    // Made live before the third-person camera goes off, so there is a camera to blend to.
    SetFirstPersonCameraLive(true);
    if (engine::VirtualCamera* camera = m_VCam.Get()) camera->GetObject().SetActive(false);
    using CoverType = PlayerCover::CoverType;
    PlayerCover* spot = nullptr;
    if (Environment::Room* room = Environment::Room::CurrentRoom())
        if (engine::SceneObject* standing = room->StandingPosition()) spot = standing->GetComponent<PlayerCover>();
    // No current room, no standing position or no PlayerCover on it counts as None: the plain
    // delay and no lean.
    const CoverType cover = spot ? spot->m_Cover : CoverType::None;
    float delay = CAM_ANIMATE_TIME;
    engine::Animator* animator = Animator();
    engine::SceneObject* mesh = Mesh();
    // The left cover plays the body's "Lean Right" and the right cover "Lean Left": the body leans out
    // toward the open side.
    if (cover == CoverType::LeanLeft || cover == CoverType::LeanRight) {
        const bool left = cover == CoverType::LeanLeft;
        // For LeanLeft, "Lean Right" is set, the mesh slides by plus kLeanSlide and the delay
        // becomes CAM_ANIMATE_TIME_LEAN. LeanRight mirrors the flag and the slide and uses the
        // same delay.
        if (animator) animator->SetBool(left ? kLeanRight : kLeanLeft, true);
        if (mesh) slide = engine::DOLocalMoveX(mesh->GetTransform(), left ? kLeanSlide : -kLeanSlide, CAM_ANIMATE_TIME_LEAN).SetLink(mesh->Life());
        delay = CAM_ANIMATE_TIME_LEAN;
    }
    // The blend gets the same length as the wait before the body is hidden, so the body stays in
    // view during the blend and goes at its end.
    SetBlendTime(1, delay);
    Tessaly::Brackwell::Character* kit = _player ? _player->AssetCharacter() : nullptr;
    // Except in crouch cover, the weapon is put away now and drawn again halfway through the
    // blend. The callback asks for the kit character anew instead of keeping the pointer across
    // the wait.
    if (cover != CoverType::Crouch && kit) {
        kit->SetHolstered(true);
        Invoke("Unholster", delay * 0.5f, [this] {
            if (Tessaly::Brackwell::Character* k = _player ? _player->AssetCharacter() : nullptr) k->SetHolstered(false);
        });
    }
    // Depth camera, body and matching switch together once the blend time is over. With isShowing
    // false, OnPlayerAlmostMovedToTarget ignores arrivals until the body view is shown again.
    Invoke("FirstPersonBack", delay, [this] {
        SetDepthCamera(true);
        if (engine::SceneObject* body = Mesh()) body->SetActive(false);
        if (_matchFirstPersonMovement) _matchFirstPersonMovement->SetEnabled(false);
        isShowing = false;
    });
}

}  // namespace Dorvane::Characters::Behaviours::Player
