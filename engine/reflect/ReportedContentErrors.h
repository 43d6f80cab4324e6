#pragma once
// Content errors found after a file loaded (a type's own checks, a scene missing what the game needs):
// each is logged and kept, so a run that cannot go on ends naming the file and field instead of
// waiting on a screen that never comes.
#include "engine/reflect/ContentError.h"

#include <vector>

namespace engine {

void ReportContentError(const ContentError& error);
// Every error reported since the last reset (a fresh engine starts with none), oldest first.
const std::vector<ContentError>& ReportedContentErrors();

}  // namespace engine
