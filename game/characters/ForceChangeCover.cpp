/*
 * Carries out one forced move as a short chain of steps. The two entry methods either give up,
 * switch the cover at once or park a single subscription in `waiting`, whose handler makes the
 * switch later. Each path without a wait sets `finished`, which tells the owner that this object
 * is no longer needed.
 */
#include "game/characters/ForceChangeCover.h"

#include "engine/tween/Tweens.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/GunAttackBehaviour.h"

namespace Dorvane::Characters::Behaviours::NPC {

ForceChangeCover::ForceChangeCover(CoverBehaviour& coverBehaviour, RangeAttackBehaviour* rangeAttackBehaviour)
    : _coverBehaviour(&coverBehaviour), _rangeAttackBehaviour(rangeAttackBehaviour) {}

void ForceChangeCover::ForceChangeCurrentCoverPlace() {
    CoverBehaviour* cover = _coverBehaviour.Get();
    RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    if (!cover || !cover->HasCoverPlace()) {
        finished = true;
        return;
    }
    if (attack && attack->IsFiring()) {
        waiting = attack->OnFireCompleted.Subscribe([this] { OnGunFireCompleted(); });
        return;
    }
    // An enemy that does not use cover has nothing to switch, so the move counts as done.
    if (!attack || !attack->m_CanTakeCover || !cover->IsActive) {
        finished = true;
        return;
    }
    if (cover->CanBeDisableNow) {
        ForceChangeCurrentCover();
        return;
    }
    waiting = cover->OnReadyToDisableCover.Subscribe([this] { OnReadyToDisableCover(); });
}

void ForceChangeCover::ForceChangeCurrentStandingPlace() {
    CoverBehaviour* cover = _coverBehaviour.Get();
    RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    if (!cover || !cover->HasStandingPlace()) {
        finished = true;
        return;
    }
    if (attack && attack->IsFiring()) {
        waiting = attack->OnFireCompleted.Subscribe([this] { OnGunFireCompleted(); });
        return;
    }
    ForceChangeCurrentCover();
}

void ForceChangeCover::OnReadyToDisableCover() {
    waiting.Reset();
    ForceChangeCurrentCover();
}

// The subscription goes first, so a later burst cannot force a second move.
void ForceChangeCover::OnGunFireCompleted() {
    waiting.Reset();
    ForceChangeCurrentCover();
}

void ForceChangeCover::ForceChangeCurrentCover() {
    finished = true;
    CoverBehaviour* cover = _coverBehaviour.Get();
    if (!cover) return;
    cover->SetCoverAsActive(false);
    // `finished` is already true, so the owner may drop this object before the delay ends. The
    // call therefore holds its own reference to the cover behaviour instead of `this`.
    engine::Ref<CoverBehaviour> again(cover);
    engine::Tweens::DelayedCall(0.5f, [again] {
        if (CoverBehaviour* behaviour = again.Get()) {
            behaviour->SetCoverAsActive(true);
            behaviour->EnsureCoverToAttack();
        }
    }).SetLink(cover->Life());
}

}  // namespace Dorvane::Characters::Behaviours::NPC
