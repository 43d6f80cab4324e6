/*
 * Fills in a reward card, plays the effects of a granted item on it, and turns the chest clips'
 * animation events into particle bursts. The setters write the icon and texts; the effect methods
 * read them back or clone the whole card, so a card has to be set up before its effects run.
 * References are tested before use, and an unset one drops just its own part of the effect.
 */
#include "game/ui/missionend/RewardCard.h"

#include "engine/core/ObjectClone.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/HelperText.h"
#include "framework/HelperTextAnimation.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/AudioManager.h"

#include <cstdlib>

namespace Dorvane::UI {

void RewardCard::Reflect(engine::TypeBuilder<RewardCard>& t) {
    t.Field("m_Image", &RewardCard::m_Image)
        .Field("m_Text", &RewardCard::m_Text)
        .Field("m_OtherInfo", &RewardCard::m_OtherInfo)
        .Field("m_RewardSfx", &RewardCard::m_RewardSfx)
        .Field("m_ParticleBurst", &RewardCard::m_ParticleBurst)
        .Field("m_MoneyTargetPos", &RewardCard::m_MoneyTargetPos)
        .Field("m_StarTargetPos", &RewardCard::m_StarTargetPos)
        .Field("m_GunIconPos", &RewardCard::m_GunIconPos)
        .Field("m_CharIconPos", &RewardCard::m_CharIconPos)
        .Field("m_Holder", &RewardCard::m_Holder);
}

// Falls back to the card's own transform, so the result is never null and callers may move and
// scale it directly.
engine::Transform* RewardCard::Holder() { return m_Holder ? &m_Holder->GetTransform() : &GetTransform(); }

void RewardCard::SetIcon(const std::string& sprite) {
    if (m_Image) m_Image->SetSprite(sprite);
}
void RewardCard::SetTitle(const std::string& title) {
    if (m_Text) m_Text->SetText(title);
}
void RewardCard::SetOtherInfo(const std::string& info) {
    if (m_OtherInfo) m_OtherInfo->SetText(info);
}

// Chooses the fly-to target by comparing the pointer with the manager's cash and star currencies.
// Another currency, a null one or a missing manager gives a burst with no attraction target.
void RewardCard::PlayParticle(Currencies::Currency* currency) {
    engine::ParticleSystem* burst = m_ParticleBurst.Get();
    if (!burst) return;
    const auto* currencies = Currencies::CurrencyManager::Instance;
    if (currency && currencies && currency == currencies->CashCurrency()) {
        burst->SetAttractionTarget(m_MoneyTargetPos ? &m_MoneyTargetPos->GetObject() : nullptr);
        burst->m_StartFrame = 0;
    } else if (currency && currencies && currency == currencies->StarCurrency()) {
        burst->SetAttractionTarget(m_StarTargetPos ? &m_StarTargetPos->GetObject() : nullptr);
        burst->m_StartFrame = 1;
    } else {
        burst->SetAttractionTarget(nullptr);
    }
    // The texture, like the target above, is set before Play so that the new burst uses it. A null
    // currency keeps the texture already there.
    if (currency) burst->SetTextureId(currency->Icon);
    burst->Play();
    if (!m_RewardSfx.empty()) AudioManager::Play(m_RewardSfx, 1.0f);
}

// The callback is not lost when there is no title: it then runs at once, so a caller waiting for
// the count-down still goes on.
void RewardCard::DecreaseCurrencyAmountTxtToZero(std::function<void()> onComplete) {
    engine::Text* title = m_Text.Get();
    if (!title) {
        if (onComplete) onComplete();
        return;
    }
    // Titles of currency items are "+" and the amount.
    const std::string& text = title->GetText();
    // Skips the sign and parses the rest: "+250" gives 250. atoi stops at the first character that
    // is not a digit, so the amount must be written without group separators. A title of one
    // character or none counts from 0.
    const int amount = text.size() > 1 ? std::atoi(text.c_str() + 1) : 0;
    KorvaKit::Utilities::Helper::AnimateNumberForText(*title, amount, 0, kCountDownDuration, true, "+", {}, std::move(onComplete))
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

// The copy becomes a child of the target, so moving it to local zero lands it on the target's
// origin wherever the layout has put that.
void RewardCard::SendDuplicateTo(engine::RectTransform* target) {
    if (!target) return;
    engine::SceneObject& flight = engine::CloneObjectTree(GetWorld(), GetObject(), &target->GetObject(), nullptr);
    // Under its new parent the copy would start elsewhere; giving it the card's world position
    // makes the flight begin where the card is seen.
    flight.GetTransform().SetPosition(GetTransform().Position());
    // Hidden after the cloning, so the copy is taken while the card still shows. Without m_Holder
    // this switches off the card object itself.
    if (engine::Transform* holder = Holder()) holder->Object().SetActive(false);
    engine::Transform& moving = flight.GetTransform();
    // The callback keeps a Ref, so it can tell whether the copy still exists when the flight ends.
    engine::Ref<engine::SceneObject> clone(&flight);
    engine::DOScale(moving, 0.25f, kFlightDuration).SetEase(engine::Ease::OutSine).SetUpdate(true).SetLink(flight.Life());
    engine::DOLocalRotate(moving, {0.0f, 0.0f, 180.0f}, kFlightDuration).SetEase(engine::Ease::OutSine).SetUpdate(true).SetLink(flight.Life());
    engine::DOLocalMove(moving, engine::Vec3(0.0f), kFlightDuration)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .SetLink(flight.Life())
        .OnComplete([clone] {
            if (!clone) return;
            // Switched off first, so the copy is out of sight whatever the timing of Destroy.
            clone->SetActive(false);
            clone->GetWorld().Destroy(*clone);
        });
}

void RewardCard::SendDuplicateRewardCardToGunIcon() { SendDuplicateTo(m_GunIconPos.Get()); }
void RewardCard::SendDuplicateRewardCardToCharacterIcon() { SendDuplicateTo(m_CharIconPos.Get()); }

// ---- the chest model's particles ----

void RewardBoxParticleHandler::Reflect(engine::TypeBuilder<RewardBoxParticleHandler>& t) {
    t.Field("m_ImpactParticle", &RewardBoxParticleHandler::m_ImpactParticle)
        .Field("m_RayParticle", &RewardBoxParticleHandler::m_RayParticle)
        .Field("m_RingParticle", &RewardBoxParticleHandler::m_RingParticle)
        .Field("m_CloudCircle", &RewardBoxParticleHandler::m_CloudCircle)
        .Field("m_Swirl", &RewardBoxParticleHandler::m_Swirl)
        .Field("m_Spark", &RewardBoxParticleHandler::m_Spark)
        .Field("m_BigSpark", &RewardBoxParticleHandler::m_BigSpark);
}

namespace {
void PlayIfSet(const engine::Ref<engine::ParticleSystem>& particles) {
    if (particles) particles->Play();
}
}  // namespace

void RewardBoxParticleHandler::PlayImpactParicle() { PlayIfSet(m_ImpactParticle); }
void RewardBoxParticleHandler::PlayRayParticle() { PlayIfSet(m_RayParticle); }
void RewardBoxParticleHandler::PlayRignParticle() { PlayIfSet(m_RingParticle); }
void RewardBoxParticleHandler::PlayCloudCircle() { PlayIfSet(m_CloudCircle); }
void RewardBoxParticleHandler::PlaySwirl() { PlayIfSet(m_Swirl); }
void RewardBoxParticleHandler::PlaySpark() { PlayIfSet(m_Spark); }
void RewardBoxParticleHandler::PlayBigSpark() { PlayIfSet(m_BigSpark); }

// The event's name is compared as text, so the spellings PlayImpactParicle and PlayRignParticle
// must match the clips and can't be changed here alone. An unlisted name is ignored.
void RewardBoxParticleHandler::OnAnimationEvent(const engine::AnimationEvent& event) {
    const std::string& name = event.functionName;
    if (name == "PlayImpactParicle") PlayImpactParicle();
    else if (name == "PlayRayParticle") PlayRayParticle();
    else if (name == "PlayRignParticle") PlayRignParticle();
    else if (name == "PlayCloudCircle") PlayCloudCircle();
    else if (name == "PlaySwirl") PlaySwirl();
    else if (name == "PlaySpark") PlaySpark();
    else if (name == "PlayBigSpark") PlayBigSpark();
}

}  // namespace Dorvane::UI
