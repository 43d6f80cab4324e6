/*
 * Takes an armour piece from worn to fallen. While it is worn, the covered part's collider is off,
 * so hits land on the piece's own DamageReceiver, and a share of the damage is handed to the
 * covered part's Health. The piece running out of health or the wearer dying leads to Detach,
 * which unparents it, switches the covered collider back on and throws the piece off with physics.
 * Once _armourGotDetached is set, no more damage is passed on.
 */
#include "game/characters/Armor.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AICharacter.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/GameLayers.h"
#include "game/characters/Health.h"
#include "game/characters/RandomPoints.h"

namespace Dorvane::Characters {

void Armor::Reflect(engine::TypeBuilder<Armor>& t) {
    t.Field("ArmorType", &Armor::ArmorType);
    t.Field("m_ParentDamageReceiver", &Armor::m_ParentDamageReceiver);
    t.Field("m_DropForce", &Armor::m_DropForce);
    t.Field("m_TorqueDirection", &Armor::m_TorqueDirection);
    t.Field("m_TorqueRandomnessStrength", &Armor::m_TorqueRandomnessStrength);
    t.Field("m_PropagationMultiplier", &Armor::m_PropagationMultiplier);
}

void Armor::Awake() {
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true)) _colliders.emplace_back(collider);
    _rigidbody.Reset(GetComponent<engine::Rigidbody>());
    _damageReceiver.Reset(GetComponent<DamageReceiver>());
    // Without a receiver the set-up ends here: the covered collider stays on and the wearer's
    // death does not drop the piece.
    if (!_damageReceiver) {
        engine::log::Error("Armor on \"{}\" has no DamageReceiver beside it", GetObject().Path());
        return;
    }
    Listen(_damageReceiver->OnHealthReachedZero, [this](DamageReceiver&) { Detach(); });
    Listen(_damageReceiver->OnDamageReceived, [this](int amount) { OnDamageReceived(amount); });
    _damageReceiver->SetDamageNumberType(DamageReceiver::DamageNumberType::Armor);
    if (DamageReceiver* covered = m_ParentDamageReceiver.Get()) {
        if (engine::Collider* collider = covered->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    } else {
        engine::log::Error("Armor on \"{}\" covers no body part (m_ParentDamageReceiver)", GetObject().Path());
    }
    // The wearer has to be found now, while the piece is still its child. The flag keeps a piece
    // that has already come off from being thrown again at the wearer's death.
    if (auto* wearer = GetComponentInParent<AICharacter>()) {
        Listen(wearer->OnDead, [this](Character&) {
            if (!_armourGotDetached) Detach();
        });
    }
}

// Call this before Awake, which switches off the collider of the part set by then.
void Armor::SetParentDamageReceiver(DamageReceiver* receiver) { m_ParentDamageReceiver.Reset(receiver); }

std::string Armor::GetParentDamageReceiverName() const {
    const DamageReceiver* covered = m_ParentDamageReceiver.Get();
    return covered ? covered->GetObject().Name() : std::string();
}

void Armor::OnDamageReceived(int amount) {
    if (_armourGotDetached) return;
    // The cast drops the fraction: at the default 0.5 a hit of 25 passes on 12, and a hit of 1
    // gives 0, which is not dealt.
    const int pass = static_cast<int>(m_PropagationMultiplier * static_cast<float>(amount));
    DamageReceiver* covered = m_ParentDamageReceiver.Get();
    Health* coveredHealth = covered ? covered->GetHealth() : nullptr;
    if (pass > 0 && coveredHealth) coveredHealth->DealDamage(pass, DamageType::Bullet, false);
}

void Armor::Detach() {
    engine::SceneObject& piece = GetObject();
    piece.SetParent(nullptr, true);
    piece.SetLayer(GameLayers::Detachable);
    if (DamageReceiver* covered = m_ParentDamageReceiver.Get())
        if (engine::Collider* collider = covered->GetComponent<engine::Collider>()) collider->SetEnabled(true);

    if (engine::Rigidbody* body = _rigidbody.Get()) {
        // A kinematic body ignores forces, so this comes before the impulses.
        body->SetIsKinematic(false);
        // A fifth of the force's length: the default (0, 2, -1) is about 2.24 long, which gives a
        // spread of about 0.45.
        const float spread = 0.2f * glm::length(m_DropForce);
        body->AddForce(m_DropForce + spread * RandomInsideUnitSphere(), engine::ForceMode::Impulse);
        body->AddTorque(m_TorqueDirection + RandomInsideUnitSphere() * m_TorqueRandomnessStrength, engine::ForceMode::Impulse);
    }
    for (const auto& held : _colliders)
        if (engine::Collider* collider = held.Get()) collider->SetEnabled(false);
    // The callback works on its own copy of the references and does not touch this object; a
    // collider gone by then is skipped.
    std::vector<engine::Ref<engine::Collider>> colliders = _colliders;
    collidersBack = engine::Tweens::DelayedCall(0.5f, [colliders] {
                        for (const auto& held : colliders)
                            if (engine::Collider* collider = held.Get()) collider->SetEnabled(true);
                    }).SetLink(Life());
    _armourGotDetached = true;
    OnArmorDetach.Raise();
}

}  // namespace Dorvane::Characters
