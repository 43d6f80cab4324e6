/*
 * Links a component to its owning object and world, and passes enable changes and routine calls on
 * to that world. The plain accessors dereference m_object unchecked, so they need an attached
 * component; SetEnabled and the routine methods test it first.
 */
#include "engine/core/Component.h"

#include "engine/core/DelayedInvokes.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return m_object->GetTransform(); }

World& Component::GetWorld() const { return m_object->GetWorld(); }

const std::string& Component::Name() const { return m_object->Name(); }

bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object != nullptr && m_object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Outside a scene only the flag changes and the world is not told.
    if (m_object && m_object->GetScene()) GetWorld().OnComponentEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_object || !m_object->ActiveInHierarchy() || m_destroyed) {
        log::Warning("routine not started: {} is inactive", m_object ? m_object->Path() : std::string("<detached>"));
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId& id) {
    if (id && m_object) GetWorld().Routines().Stop(id);
    // Cleared even if nothing was stopped, so the caller keeps no stale id.
    id = {};
}

void Component::StopAllRoutines() {
    if (m_object) GetWorld().Routines().StopAll(this);
}

}  // namespace engine
