#pragma once
// One star of a row: normal, reward (when the star has a reward image) or complete. Used for the tier
// stars of an upgrade button and the challenge stars of a mission card.
#include "engine/ui/Image.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"


namespace Dorvane {

class Star : public engine::Component {
    DORVANE_OBJECT(Star, engine::Component)

public:
    engine::Ref<engine::Image> m_Normal;
    engine::Ref<engine::Image> m_Complete;
    engine::Ref<engine::Image> m_Reward;

    bool Complete() const { return _complete; }
    void SetComplete(bool value);
    bool Reward() const { return _reward; }
    // Nothing at all on a star without a reward image.
    void SetReward(bool value);

    static void Reflect(engine::TypeBuilder<Star>& t);

private:
    void Refresh();

    bool _complete = false;
    bool _reward = false;
};

}  // namespace Dorvane
