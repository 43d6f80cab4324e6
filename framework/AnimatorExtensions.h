#pragma once
// Sets an animator parameter whose kind is data (chosen in the editor rather than in code).
#include "engine/anim/Animator.h"

#include <cstdint>
#include <variant>

namespace KorvaKit::Utilities {

enum class AnimatorParamType { Int = 0, Float = 1, Bool = 2, Trigger = 3 };

using AnimatorParamValue = std::variant<int, float, bool>;

namespace AnimatorExtensions {

// Int, Float and Bool set that parameter from `value` (which must hold that kind: std::bad_variant_access
// otherwise); Trigger sets the trigger and ignores `value`. Any other kind throws ArgumentOutOfRangeError
// naming "valueType".
void SetParameter(engine::Animator& animator, std::int32_t parameterHash, const AnimatorParamValue& value,
                  AnimatorParamType valueType);

}  // namespace AnimatorExtensions
}  // namespace KorvaKit::Utilities
