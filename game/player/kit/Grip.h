/*
 * Holds a grip's sprite string as a registered field and hands it out through the GripBehaviour
 * interface.
 */
#pragma once
// A grip part.
#include "game/player/kit/AttachmentBehaviours.h"

namespace Tessaly::Brackwell {

class Grip final : public GripBehaviour {
    DORVANE_OBJECT(Grip, GripBehaviour)

public:
    std::string m_Sprite;

    static void Reflect(engine::TypeBuilder<Grip>& t) { t.Field("m_Sprite", &Grip::m_Sprite); }

    // Returns a reference to the member, valid while this component exists.
    const std::string& GetSprite() const override { return m_Sprite; }
};

}  // namespace Tessaly::Brackwell
