/*
 * Keeps two lists of non-owning pointers, animators and after-animation jobs, and walks them in
 * each pass: the animators first, then the jobs. The lists may change while a pass walks them, so
 * removal only nulls an entry and sets m_holes, and Compact closes the gaps once m_stepping is
 * false. An animator remembers its index in m_systemSlot, which lets it be removed without a
 * search.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::Install(World& world) {
    if (auto* existing = world.GetSystem<AnimationSystem>()) return *existing;
    AnimationSystem& system = world.AddSystem<AnimationSystem>(world);
    for (Animator* animator : world.FindObjectsOfType<Animator>())
        if (animator->IsActiveAndEnabled()) system.Register(*animator);
    return system;
}

void AnimationSystem::AfterLateUpdate() {
    Time& time = m_world.GetTime();
    Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

void AnimationSystem::Step(float scaledDelta, float unscaledDelta) {
    m_stepping = true;
    // Animators enabled during the pass wait for the next one.
    const std::size_t count = m_animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = m_animators[i];
        if (animator == nullptr) continue;
        animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
    }
    // The count is taken after the animators have run, so a job registered by an animator callback
    // still runs in this pass.
    const std::size_t jobs = m_jobs.size();
    for (std::size_t i = 0; i < jobs; ++i)
        if (m_jobs[i] != nullptr) m_jobs[i]->EvaluateAfterAnimation();
    m_stepping = false;
    if (m_holes) Compact();
}

void AnimationSystem::Register(Animator& animator) {
    // The stored slot counts only if the entry there points back to this animator, so a repeated
    // call adds nothing.
    if (animator.m_systemSlot >= 0 && static_cast<std::size_t>(animator.m_systemSlot) < m_animators.size() &&
        m_animators[static_cast<std::size_t>(animator.m_systemSlot)] == &animator)
        return;
    animator.m_systemSlot = static_cast<int>(m_animators.size());
    m_animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    int slot = animator.m_systemSlot;
    animator.m_systemSlot = -1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_animators.size() || m_animators[static_cast<std::size_t>(slot)] != &animator)
        return;
    m_animators[static_cast<std::size_t>(slot)] = nullptr;
    m_holes = true;
    if (!m_stepping) Compact();
}

void AnimationSystem::Register(IAfterAnimation& job) {
    if (std::find(m_jobs.begin(), m_jobs.end(), &job) == m_jobs.end()) m_jobs.push_back(&job);
}

void AnimationSystem::Unregister(IAfterAnimation& job) {
    auto it = std::find(m_jobs.begin(), m_jobs.end(), &job);
    if (it == m_jobs.end()) return;
    *it = nullptr;
    m_holes = true;
    if (!m_stepping) Compact();
}

void AnimationSystem::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_animators.size(); ++i) {
        // Survivors move down in order, which keeps the update order, and their slots are
        // renumbered: with entries A, null, B, B goes from slot 2 to slot 1.
        if (m_animators[i] == nullptr) continue;
        m_animators[i]->m_systemSlot = static_cast<int>(out);
        m_animators[out++] = m_animators[i];
    }
    m_animators.resize(out);
    m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), nullptr), m_jobs.end());
    m_holes = false;
}

std::size_t AnimationSystem::AnimatorCount() const {
    // Null entries left during a pass are not counted.
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
