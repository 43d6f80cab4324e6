#pragma once
// An armour piece worn over a body part: a part of its own (DamageReceiver, Health, rigid body and
// colliders) that passes half of each hit on to the part it covers, whose collider it switches off, and
// falls off when shot through or when its wearer dies. ArmorType is the tag naming the kind of piece.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Dorvane::Characters {

class DamageReceiver;

class ArmorType : public engine::DataAsset {
    DORVANE_OBJECT(ArmorType, engine::DataAsset)

public:
    static void Reflect(engine::TypeBuilder<ArmorType>&) {}
};

class Armor : public engine::Component {
    DORVANE_OBJECT(Armor, engine::Component)

public:
    engine::Ref<Dorvane::Characters::ArmorType> ArmorType;
    engine::Ref<DamageReceiver> m_ParentDamageReceiver;
    engine::Vec3 m_DropForce{0.0f, 2.0f, -1.0f};
    engine::Vec3 m_TorqueDirection{1.0f, 1.0f, 1.0f};
    float m_TorqueRandomnessStrength = 10.0f;
    float m_PropagationMultiplier = 0.5f;

    engine::Event<Armor> OnArmorDetach;

    static void Reflect(engine::TypeBuilder<Armor>& t);

    void Awake() override;

    void SetParentDamageReceiver(DamageReceiver* receiver);
    // The covered part's object name, or the empty string.
    std::string GetParentDamageReceiverName() const;
    bool IsDetached() const { return _armourGotDetached; }
    DamageReceiver* OwnReceiver() const { return _damageReceiver.Get(); }

private:
    void OnDamageReceived(int amount);
    void Detach();

    engine::Ref<DamageReceiver> _damageReceiver;
    engine::Ref<engine::Rigidbody> _rigidbody;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _armourGotDetached = false;
    engine::Tween collidersBack;
};

}  // namespace Dorvane::Characters
