#pragma once
// The kind of cover a spot gives the player who stands there: none, a low wall to crouch behind, or a
// corner to lean out of to the left or to the right.
#include "engine/core/Component.h"

#include <cstdint>

namespace Dorvane::Characters::Behaviours::Player {

class PlayerCover final : public engine::Component {
    DORVANE_OBJECT(PlayerCover, engine::Component)

public:
    enum class CoverType : std::int32_t { None = 0, Crouch = 1, LeanLeft = 2, LeanRight = 3 };

    CoverType m_Cover = CoverType::None;

    static void Reflect(engine::TypeBuilder<PlayerCover>& t) { t.Field("m_Cover", &PlayerCover::m_Cover); }

    CoverType Cover() const { return m_Cover; }
};

}  // namespace Dorvane::Characters::Behaviours::Player
