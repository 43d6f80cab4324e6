#pragma once
// One marker of the world progression strip: normal, current (enlarged) or completed, with the icon of
// the mission's type. Complete(true) plays the marker's turn to completed and hands the tween back.
#include "engine/ui/Image.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <string>


namespace Dorvane {

enum class ProgressionState { Normal = 0, Current = 1, Completed = 2 };

class LevelProgressItem : public engine::Component {
    DORVANE_OBJECT(LevelProgressItem, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_TypeContainer;
    engine::Ref<engine::Image> m_TypeImage;
    engine::Ref<engine::Image> m_Normal;
    engine::Ref<engine::Image> m_Current;
    engine::Ref<engine::Image> m_Completed;
    float m_ScaleUp = 1.15f;
    float m_ScaleUpDuration = 0.15f;
    float m_ScaleDownDelay = 0.2f;
    float m_ScaleDownDuration = 0.1f;

    static constexpr float kCurrentSizeFactor = 1.25f;

    void Initialize(ProgressionState progressionState);
    // Without animate: shown completed at once, and no tween.
    std::optional<engine::Sequence> Complete(bool animate, const std::string& sfx);
    std::optional<engine::Sequence> Failed(bool animate);
    engine::Vec2 InitialSize() const { return _initialSize; }

    static void Reflect(engine::TypeBuilder<LevelProgressItem>& t);

private:
    engine::Vec2 _initialSize{0.0f, 0.0f};
};

}  // namespace Dorvane
