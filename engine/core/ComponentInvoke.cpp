// Component's delayed calls by name, over linked delayed-call tweens.
#include "engine/core/Component.h"
#include "engine/core/DelayedInvokes.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

detail::DelayedInvokes& Component::Invokes() {
    // Invokable creates the store too; queries and cancels test m_invokes instead, so they never
    // allocate it.
    if (!m_invokes) m_invokes = std::make_unique<detail::DelayedInvokes>();
    return *m_invokes;
}

// Drops the call without a log when the component is dead or being destroyed, or when the function
// is empty. A negative delay counts as zero: -2 becomes 0.
void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    if (!IsAlive() || m_destroyed || !call) return;
    detail::DelayedInvokes& invokes = Invokes();
    // Finished calls stay listed until a prune, so pruning at each add keeps repeated invokes from
    // piling up.
    invokes.Prune();
    Tween tween = Tweens::DelayedCall(std::max(0.0f, seconds), std::move(call));
    // Bound to the component alone: a scene change that kills every tween leaves these to their owner.
    tween.SetLink(Life());
    tween.SetKillAllExempt(true);
    invokes.pending.push_back({name, tween});
}

void Component::Invokable(std::string name, std::function<void()> method) {
    auto& methods = Invokes().methods;
    for (auto& entry : methods)
        if (entry.first == name) {
            // Calls already pending keep the earlier function, because each was given its own
            // copy.
            entry.second = std::move(method);
            return;
        }
    methods.emplace_back(std::move(name), std::move(method));
}

bool Component::Invoke(const std::string& name, float seconds) {
    if (m_invokes)
        for (const auto& entry : m_invokes->methods)
            if (entry.first == name) {
                // True means only that the name was found; the overload called here may still drop
                // the call.
                Invoke(name, seconds, entry.second);
                return true;
            }
    log::Error("{} on \"{}\": no method \"{}\" to invoke (register it with Invokable)", GetType().Name(), GetObject().Path(), name);
    return false;
}

bool Component::IsInvoking(const std::string& name) const {
    if (!m_invokes) return false;
    // The name alone is not enough, since entries that already ran may still be listed.
    return std::any_of(m_invokes->pending.begin(), m_invokes->pending.end(),
                       [&](const detail::DelayedInvokes::Pending& p) { return p.name == name && p.call.IsActive(); });
}

bool Component::IsInvoking() const {
    if (!m_invokes) return false;
    return std::any_of(m_invokes->pending.begin(), m_invokes->pending.end(),
                       [](const detail::DelayedInvokes::Pending& p) { return p.call.IsActive(); });
}

void Component::CancelInvoke(const std::string& name) {
    if (!m_invokes) return;
    // Kills each pending call that shares the name, not just the first.
    for (const auto& p : m_invokes->pending)
        if (p.name == name) p.call.Kill();
    m_invokes->Prune();
}

void Component::CancelInvoke() {
    if (!m_invokes) return;
    for (const auto& p : m_invokes->pending) p.call.Kill();
    // Only pending calls go; registered methods stay and can be invoked by name again.
    m_invokes->pending.clear();
}

}  // namespace engine
