/*
 * Shows one of a star's three pictures, chosen from two flags; both setters go through Refresh.
 */
#include "game/ui/menu/Star.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Dorvane {

void Star::Reflect(engine::TypeBuilder<Star>& t) {
    t.Field("m_Normal", &Star::m_Normal);
    t.Field("m_Complete", &Star::m_Complete);
    t.Field("m_Reward", &Star::m_Reward);
}

void Star::SetComplete(bool value) {
    _complete = value;
    Refresh();
}

void Star::SetReward(bool value) {
    // Leaves before storing the flag; otherwise Refresh would hide the normal picture with no
    // reward picture to replace it.
    if (!m_Reward) return;
    _reward = value;
    Refresh();
}

// Complete wins over reward: with both flags set, only m_Complete is active.
void Star::Refresh() {
    if (m_Normal) m_Normal->GetObject().SetActive(!_complete && !_reward);
    if (m_Reward) m_Reward->GetObject().SetActive(_reward && !_complete);
    if (m_Complete) m_Complete->GetObject().SetActive(_complete);
}

}  // namespace Dorvane
