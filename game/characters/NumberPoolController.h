#pragma once
// The mission's floating damage numbers: one style per kind of part hit (body, head, armour) and the
// headshot label, shown through the engine's floating numbers. The kill camera switches them off while
// it follows the final bullet (IsActive).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/FloatingNumbers.h"

namespace Dorvane::Characters {

class NumberPoolController : public engine::Component {
    DORVANE_OBJECT(NumberPoolController, engine::Component)

public:
    engine::Ref<engine::FloatingNumberStyle> m_HeadShotPrefab;
    engine::Ref<engine::FloatingNumberStyle> m_BodyDamagePrefab;
    engine::Ref<engine::FloatingNumberStyle> m_HeadDamagePrefab;
    engine::Ref<engine::FloatingNumberStyle> m_ArmorDamagePrefab;
    float m_Delay = 0.25f;  // seconds of unscaled time before the headshot label

    static bool IsActive;

    static void Reflect(engine::TypeBuilder<NumberPoolController>& t);
    static NumberPoolController* Instance();

    void Awake() override;
    void OnDestroy() override;

    void ShowBodyDamage(const engine::Vec3& pos, int number) { Show(m_BodyDamagePrefab.Get(), pos, number); }
    void ShowHeadDamage(const engine::Vec3& pos, int number) { Show(m_HeadDamagePrefab.Get(), pos, number); }
    void ShowArmorDamage(const engine::Vec3& pos, int number) { Show(m_ArmorDamagePrefab.Get(), pos, number); }
    // Gated when called; the label appears m_Delay seconds later.
    void ShowHeadshot(const engine::Vec3& pos);

private:
    void Show(const engine::FloatingNumberStyle* style, const engine::Vec3& pos, int number);
};

}  // namespace Dorvane::Characters
