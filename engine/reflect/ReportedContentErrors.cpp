/*
 * Keeps one process-wide list of content errors, built on first use, together with a registered
 * reset callback that empties the list rather than replacing it.
 */
#include "engine/reflect/ReportedContentErrors.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace engine {
namespace {

std::vector<ContentError>& Reported() {
    static std::vector<ContentError> errors;
    static const StaticResetRegistration reset{"engine.ReportedContentErrors", [] { errors.clear(); }};
    return errors;
}

}  // namespace

void ReportContentError(const ContentError& error) {
    log::Error("{}", error.what());
    Reported().push_back(error);
}

const std::vector<ContentError>& ReportedContentErrors() { return Reported(); }

}  // namespace engine
