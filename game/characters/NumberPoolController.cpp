/*
 * Gives the game one current controller through which damage numbers and the headshot label are
 * spawned. Awake registers the instance, OnDestroy withdraws it, and the show methods pass a style
 * and position to the world's FloatingNumbers system, doing nothing when the switch, the style or
 * the system is missing.
 */
#include "game/characters/NumberPoolController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Dorvane::Characters {

bool NumberPoolController::IsActive = true;

namespace {
NumberPoolController*& Current() {
    static NumberPoolController* current = nullptr;
    return current;
}
// Statics outlive a world, so the pointer and the switch are put back to their starting values
// here.
const engine::StaticResetRegistration resetCurrent{"Dorvane::Characters::NumberPoolController", [] {
                                                       Current() = nullptr;
                                                       NumberPoolController::IsActive = true;
                                                   }};
}  // namespace

void NumberPoolController::Reflect(engine::TypeBuilder<NumberPoolController>& t) {
    t.Field("m_HeadShotPrefab", &NumberPoolController::m_HeadShotPrefab);
    t.Field("m_BodyDamagePrefab", &NumberPoolController::m_BodyDamagePrefab);
    t.Field("m_HeadDamagePrefab", &NumberPoolController::m_HeadDamagePrefab);
    t.Field("m_ArmorDamagePrefab", &NumberPoolController::m_ArmorDamagePrefab);
    t.Field("m_Delay", &NumberPoolController::m_Delay);
}

NumberPoolController* NumberPoolController::Instance() { return Current(); }

void NumberPoolController::Awake() { Current() = this; }

void NumberPoolController::OnDestroy() {
    // If a newer controller has already taken over in Awake, destroying the older one must not
    // clear it.
    if (Current() == this) Current() = nullptr;
}

void NumberPoolController::Show(const engine::FloatingNumberStyle* style, const engine::Vec3& pos, int number) {
    if (!IsActive || !style) return;
    if (auto* numbers = GetWorld().GetSystem<engine::FloatingNumbers>()) numbers->Spawn(*style, pos, number);
}

void NumberPoolController::ShowHeadshot(const engine::Vec3& pos) {
    if (!IsActive || !m_HeadShotPrefab) return;
    // The delayed call gets its own copies of style and position, because the field and the
    // caller's vector may change or end before m_Delay is over.
    engine::Ref<engine::FloatingNumberStyle> style = m_HeadShotPrefab;
    engine::World* world = &GetWorld();
    engine::Tweens::DelayedCall(m_Delay, [style, pos, world] {
        if (auto* numbers = world->GetSystem<engine::FloatingNumbers>(); numbers && style) numbers->SpawnText(*style, pos);
    }, true).SetLink(Life());
}

}  // namespace Dorvane::Characters
