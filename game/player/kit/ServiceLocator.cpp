/*
 * Holds the current registry in a single static slot and cuts qualified service names down to
 * their keys.
 */
#include "game/player/kit/ServiceLocator.h"

#include "engine/base/StaticReset.h"

namespace Tessaly::Brackwell {

namespace {
std::unique_ptr<ServiceLocator>& Slot() {
    static std::unique_ptr<ServiceLocator> current;
    return current;
}
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.ServiceLocator", [] { Slot().reset(); }};
}  // namespace

ServiceLocator* ServiceLocator::Current() { return Slot().get(); }

void ServiceLocator::SetCurrent(std::unique_ptr<ServiceLocator> registry) { Slot() = std::move(registry); }

void ServiceLocator::Initialize() { Slot() = std::make_unique<ServiceLocator>(); }

// The search finds the last colon, so "A::B::IAudio" gives "IAudio"; a name without a colon is
// returned whole.
std::string ServiceLocator::SimpleName(std::string_view qualified) {
    const std::size_t cut = qualified.rfind(':');
    return std::string(cut == std::string_view::npos ? qualified : qualified.substr(cut + 1));
}

}  // namespace Tessaly::Brackwell
