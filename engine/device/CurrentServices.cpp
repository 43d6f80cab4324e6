/*
 * Holds one process-wide Services pointer without owning it; whoever installs it manages its
 * lifetime.
 */
#include "engine/device/CurrentServices.h"

#include "engine/base/StaticReset.h"

namespace engine::device {
namespace {
Services* g_current = nullptr;
}

Services* Current() { return g_current; }
void SetCurrent(Services* services) { g_current = services; }

}  // namespace engine::device
