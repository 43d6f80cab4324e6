/*
 * Reads the first touch and, if it rests in an edge strip, sends a constant horizontal look to the
 * listener found in Awake.
 */
#include "game/player/ScreenEdgeLook.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/player/PlayerInputListener.h"

namespace Dorvane::Utilities {

void ScreenEdgeLook::Reflect(engine::TypeBuilder<ScreenEdgeLook>& t) {
    t.Field("m_EdgeCheckLength", &ScreenEdgeLook::m_EdgeCheckLength);
    t.Field("m_LookSpeed", &ScreenEdgeLook::m_LookSpeed);
}

void ScreenEdgeLook::Awake() {
    _playerInputListener.Reset(GetComponent<Characters::Behaviours::Player::PlayerInputListener>());
}

void ScreenEdgeLook::Update() {
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input || input->TouchCount() == 0 || !_playerInputListener) return;
    const engine::Touch& touch = input->GetTouch(0);
    // Inches to pixels: 1 inch at 300 dpi is 300, so on a 1920-wide screen x below 300 looks left
    // and x above 1620 looks right.
    const float edge = m_EdgeCheckLength * input->Dpi();
    const float width = static_cast<float>(input->ScreenWidth());
    const float x = touch.position.x;
    if (x >= edge && x <= width - edge) return;
    if (touch.phase != engine::TouchPhase::Stationary) return;
    // The right side is tested first, so it wins where the strips overlap on a narrow screen.
    _playerInputListener->Look({x > width - edge ? m_LookSpeed : -m_LookSpeed, 0.0f});
}

}  // namespace Dorvane::Utilities
