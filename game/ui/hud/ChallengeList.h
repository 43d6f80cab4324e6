#pragma once
// The mission-start panel's challenge list: one line per challenge of the level, with its star, its text
// and, once achieved, the text struck through in the completed colour.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/flow/ChallengeItemData.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace Dorvane {

using Objectives::ChallengeItemData;

class ChallengeItem : public engine::Component {
    DORVANE_OBJECT(ChallengeItem, engine::Component)

public:
    engine::Ref<engine::Image> m_StarNormal;
    engine::Ref<engine::Image> m_StarComplete;
    engine::Ref<engine::Text> m_ChallengeDetails;
    engine::Color m_CompletedTextColor{0.55f, 0.6f, 0.68f, 1.0f};
    engine::Ref<engine::ParticleSystem> m_CompleteEffect;
    std::string m_ChallengeCompleteSfx;

    static void Reflect(engine::TypeBuilder<ChallengeItem>& t);

    void Initialize(const ChallengeItemData& data);
    // Animated: the strike, the sound and haptic, then the star; returns that sequence. At once: nothing.
    std::optional<engine::Sequence> SetCompleteStatus(bool animate);

    bool Completed() const { return completed; }
    const ChallengeItemData* ChallengeData() const { return challengeData; }

private:
    void CompleteAtOnce();
    bool completed = false;
    const ChallengeItemData* challengeData = nullptr;
};

class ChallengeGroupUI : public engine::Component {
    DORVANE_OBJECT(ChallengeGroupUI, engine::Component)

public:
    std::vector<engine::Ref<ChallengeItem>> m_ChallengeItems;
    engine::Ref<engine::RectTransform> m_RectTransform;

    static void Reflect(engine::TypeBuilder<ChallengeGroupUI>& t);
    void Awake() override;

    // Item i shows challenge i. Items without a challenge are hidden; challenges without an item are
    // not shown (and reported), never read past the end of either list.
    void Initialize(std::vector<ChallengeItemData> list);
    engine::Tween Show();
    engine::Tween Hide();
    // The first item showing that very record; nothing when none does.
    std::optional<engine::Sequence> CompleteChallenge(const ChallengeItemData& data, bool animate);

    const std::vector<ChallengeItemData>& Data() const { return data; }

private:
    std::vector<ChallengeItemData> data;
};

}  // namespace Dorvane
