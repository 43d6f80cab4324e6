#pragma once
// A magazine part: how many rounds the weapon holds (set from the weapon's tier stats).
#include "game/player/kit/AttachmentBehaviours.h"

namespace Tessaly::Brackwell {

class Magazine final : public MagazineBehaviour {
    DORVANE_OBJECT(Magazine, MagazineBehaviour)

public:
    int m_AmmunitionTotal = 10;
    std::string m_Sprite;

    static void Reflect(engine::TypeBuilder<Magazine>& t) {
        t.Field("m_AmmunitionTotal", &Magazine::m_AmmunitionTotal).Field("m_Sprite", &Magazine::m_Sprite);
    }

    int GetAmmunitionTotal() const override { return m_AmmunitionTotal; }
    const std::string& GetSprite() const override { return m_Sprite; }
    void SetTotalAmmunition(int totalAmmunition) override { m_AmmunitionTotal = totalAmmunition; }
};

}  // namespace Tessaly::Brackwell
