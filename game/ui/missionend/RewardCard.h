#pragma once
// One card of the chest screen: the item's icon, title and second line on a holder that moves and
// scales. The items' grant effects play on it: coins that fly to a wallet's counter, a title that counts
// down, a copy of the card that flies to the weapon or the character icon.
#include "engine/anim/AnimatorTypes.h"
#include "engine/core/Ref.h"
#include "game/progression/RewardCardBase.h"

#include <string>

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane::UI {

class RewardCard : public RewardCardBase {
    DORVANE_OBJECT(RewardCard, RewardCardBase)

public:
    static constexpr float kCountDownDuration = 1.0f;
    static constexpr float kFlightDuration = 0.75f;

    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Text> m_OtherInfo;
    std::string m_RewardSfx;
    engine::Ref<engine::ParticleSystem> m_ParticleBurst;
    engine::Ref<engine::RectTransform> m_MoneyTargetPos;
    engine::Ref<engine::RectTransform> m_StarTargetPos;
    engine::Ref<engine::RectTransform> m_GunIconPos;
    engine::Ref<engine::RectTransform> m_CharIconPos;
    engine::Ref<engine::SceneObject> m_Holder;

    engine::Transform* Holder() override;
    void SetIcon(const std::string& sprite);
    void SetTitle(const std::string& title);
    void SetOtherInfo(const std::string& info);

    void PlayParticle(Currencies::Currency* currency) override;
    void DecreaseCurrencyAmountTxtToZero(std::function<void()> onComplete) override;
    void SendDuplicateRewardCardToGunIcon() override;
    void SendDuplicateRewardCardToCharacterIcon() override;
    // Keeps the weapon for the card's new-weapon panel; nothing in the chain shows it.
    void InitializeNewWeaponEquipUI(Data::WeaponData* weaponData) { _newWeapon = weaponData; }

    static void Reflect(engine::TypeBuilder<RewardCard>& t);

private:
    void SendDuplicateTo(engine::RectTransform* target);

    Data::WeaponData* _newWeapon = nullptr;
};

// The chest model's particle hooks, called by name from its clips' animation events.
class RewardBoxParticleHandler : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(RewardBoxParticleHandler, engine::Component)

public:
    engine::Ref<engine::ParticleSystem> m_ImpactParticle;
    engine::Ref<engine::ParticleSystem> m_RayParticle;
    engine::Ref<engine::ParticleSystem> m_RingParticle;
    engine::Ref<engine::ParticleSystem> m_CloudCircle;
    engine::Ref<engine::ParticleSystem> m_Swirl;
    engine::Ref<engine::ParticleSystem> m_Spark;
    engine::Ref<engine::ParticleSystem> m_BigSpark;

    void PlayImpactParicle();
    void PlayRayParticle();
    void PlayRignParticle();
    void PlayCloudCircle();
    void PlaySwirl();
    void PlaySpark();
    void PlayBigSpark();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    static void Reflect(engine::TypeBuilder<RewardBoxParticleHandler>& t);
};

}  // namespace Dorvane::UI
