#pragma once
// A pop-up target of the practice range. The range raises it; the first projectile that strikes it
// counts an accuracy hit, lowers it (its clip after a delay, its sound at once), hides it a second later
// and reports it down to the range. Times run on unscaled time, so slow motion does not stretch them. A
// target that was never raised (a barrel blast next to a sleeping one) is not counted or reported.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"

#include <string>

namespace engine {
class Animator;
class LegacyAnimation;
}

namespace Tessaly::Brackwell::Legacy {

class TargetScript;

// The range that raises targets (the tutorial level).
class ITargetRange {
public:
    virtual ~ITargetRange() = default;
    virtual void TargetDown(TargetScript& target) = 0;
};

class TargetScript final : public engine::Component {
    DORVANE_OBJECT(TargetScript, engine::Component)

public:
    float m_MinTime = 0.0f;
    float m_MaxTime = 0.0f;
    std::string m_UpSound;
    std::string m_DownSound;
    // Clips of the target's legacy animation (or, without one, states of its animator).
    std::string m_TargetUp = "Up";
    std::string m_TargetDown = "Down";
    float m_DelayToGetDown = 0.0f;

    ITargetRange* TutorialLevel = nullptr;
    engine::Event<TargetScript> IsHit;

    static void Reflect(engine::TypeBuilder<TargetScript>& t);

    bool isHit() const { return hit; }
    void SetIsHit(bool value);
    void Up();
    void Down();
    bool IsRaised() const { return raised; }

    void Awake() override;

private:
    engine::Routine PlayDownAfter(float seconds);
    engine::Routine HideAfter(float seconds);
    void PlaySound(const std::string& clip);

    void PlayClip(const std::string& clip);

    engine::Ref<engine::LegacyAnimation> legacyAnimation;
    engine::Ref<engine::Animator> animation;
    bool hit = false;
    bool raised = false;
};

}  // namespace Tessaly::Brackwell::Legacy
