/*
 * Chooses the animator setter at run time from the parameter kind and reads the matching
 * alternative out of the variant.
 */
#include "framework/AnimatorExtensions.h"

#include "framework/ArgumentErrors.h"

namespace KorvaKit::Utilities::AnimatorExtensions {

void SetParameter(engine::Animator& animator, std::int32_t parameterHash, const AnimatorParamValue& value,
                  AnimatorParamType valueType) {
    switch (valueType) {
        case AnimatorParamType::Int: animator.SetInt(parameterHash, std::get<int>(value)); return;
        case AnimatorParamType::Float: animator.SetFloat(parameterHash, std::get<float>(value)); return;
        case AnimatorParamType::Bool: animator.SetBool(parameterHash, std::get<bool>(value)); return;
        case AnimatorParamType::Trigger: animator.SetTrigger(parameterHash); return;
    }
    // Reached only by a number outside the enumerators, such as 7 cast from stored data; the four
    // named kinds return above.
    throw ArgumentOutOfRangeError("valueType", "Specified argument was out of the range of valid values.");
}

}  // namespace KorvaKit::Utilities::AnimatorExtensions
