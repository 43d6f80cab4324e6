#pragma once
// Marks one part of a weapon preview (an attachment slot) with a blinking outline: a few fades up and
// down of the outline and its fill, after which the outline switches off. Active during a blink starts
// again from the brightness reached.
#include "engine/fx/Outline.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/progression/WeaponTypes.h"


namespace Dorvane {

class OutlinableHandler : public engine::Component {
    DORVANE_OBJECT(OutlinableHandler, engine::Component)

public:
    Data::AttachmentType AttachmentType = Data::AttachmentType::Scope;
    int m_NumberOfBlinks = 3;
    float m_BlinkInDuration = 0.2f;
    float m_BlinkOutDelay = 1.0f;
    float m_BlinkOutDuration = 0.5f;
    engine::Ref<engine::Outline> m_Outlinable;

    // Each fade waits this long before it moves.
    static constexpr float kFadeDelay = 0.15f;

    void Active();
    void Diactive();
    float LastBlinkValue() const { return _lastValue; }
    bool IsBlinking() const { return _blink.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<OutlinableHandler>& t);

private:
    void ReadColorsOnce();
    void Blink();
    engine::Tween Fade(float from, float to, float duration);
    void SetOutlineValues(float value);

    bool _readColors = true;
    engine::Color _frontFillColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _backFillColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _lastValue = 0.0f;
    engine::Sequence _blink;
};

}  // namespace Dorvane
