/*
 * Registers the spline type names before asking TypeOf for SplineContainer.
 */
#include "engine/spline/RegisterSplineTypes.h"

#include "engine/spline/SplineContainer.h"

namespace engine {

void RegisterSplineTypes() {
    RegisterSplineEnums();
    TypeOf<SplineContainer>();
}

}  // namespace engine
