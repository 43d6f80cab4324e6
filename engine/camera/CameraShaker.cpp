/*
 * Sums the running shakes and lays the result over the target's local pose without letting the
 * offset build up from frame to frame. Apply advances the shakes, drops the finished ones, finds
 * the target, then writes base plus offset and remembers what it wrote. Comparing the target with
 * that written pose tells whether the saved base still holds or something else has moved the
 * object.
 */
#include "engine/camera/CameraShaker.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Takes the absolute value of the dot product because q and -q are the same rotation.
bool SamePose(const Transform& t, const Vec3& position, const Quat& rotation) {
    return glm::length(t.LocalPosition() - position) < 1e-6f && std::fabs(glm::dot(t.LocalRotation(), rotation)) > 1.0f - 1e-7f;
}
}  // namespace

void CameraShaker::Reflect(TypeBuilder<CameraShaker>& t) {
    t.Field("m_Target", &CameraShaker::m_Target)
        .Field("m_DefaultPositionInfluence", &CameraShaker::m_DefaultPositionInfluence)
        .Field("m_DefaultRotationInfluence", &CameraShaker::m_DefaultRotationInfluence)
        .Field("m_IgnoreTimeScale", &CameraShaker::m_IgnoreTimeScale);
}

ShakeInstance& CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, m_DefaultPositionInfluence, m_DefaultRotationInfluence);
}

ShakeInstance& CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                       const Vec3& positionInfluence, const Vec3& rotationInfluence) {
    auto shake = std::make_unique<ShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime);
    shake->positionInfluence = positionInfluence;
    shake->rotationInfluence = rotationInfluence;
    // The list owns each shake through its own heap allocation, so the returned reference survives
    // growth of the list. It ends when Apply erases the shake.
    m_shakes.push_back(std::move(shake));
    return *m_shakes.back();
}

ShakeInstance& CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
    auto shake = std::make_unique<ShakeInstance>(magnitude, roughness);
    shake->positionInfluence = m_DefaultPositionInfluence;
    shake->rotationInfluence = m_DefaultRotationInfluence;
    shake->StartFadeIn(fadeInTime);
    m_shakes.push_back(std::move(shake));
    return *m_shakes.back();
}

Transform* CameraShaker::TargetTransform() const {
    if (SceneObject* target = m_Target.Get()) return &target->GetTransform();
    if (Camera* main = Camera::Main(GetWorld())) return &main->GetTransform();
    return nullptr;
}

void CameraShaker::Restore() {
    if (SceneObject* applied = m_applied.Get()) {
        Transform& t = applied->GetTransform();
        // The base goes back only if the target still holds our pose; a pose set by someone else
        // in the meantime is left alone.
        if (SamePose(t, m_writtenPosition, m_writtenRotation)) t.SetLocalPose(m_basePosition, m_baseRotation);
    }
    m_applied.Reset();
}

void CameraShaker::Apply(float scaledDelta, float unscaledDelta) {
    const float dt = m_IgnoreTimeScale ? unscaledDelta : scaledDelta;
    m_positionOffset = Vec3(0.0f);
    m_rotationOffset = Vec3(0.0f);
    // Shakes advance before the target is looked up, so they age and expire even while there is no
    // camera to shake.
    for (auto& shake : m_shakes) {
        Vec3 n = shake->Update(dt);
        m_positionOffset += n * shake->positionInfluence;
        m_rotationOffset += n * shake->rotationInfluence;
    }
    // Runs after Update, so a shake that fades to zero this frame goes now and the base pose
    // returns in the same call. One with deleteOnInactive off stays and adds zero.
    m_shakes.erase(std::remove_if(m_shakes.begin(), m_shakes.end(),
                                  [](const auto& s) { return s->deleteOnInactive && !s->IsShaking(); }),
                   m_shakes.end());

    Transform* t = TargetTransform();
    // When the target changes or disappears, the old object gets its base pose back before a new
    // one is taken.
    if (t == nullptr || (m_applied.Get() != nullptr && &m_applied.Get()->GetTransform() != t)) Restore();
    if (t == nullptr) return;
    if (m_shakes.empty()) {
        Restore();
        return;
    }
    // Example along x without rotation: base 5, offset 0.1, written 5.1. If the target still reads
    // 5.1 and the next offset is 0.2, the result is 5.2; taking a new base here would give 5.3 and
    // drift.
    if (!m_applied || !SamePose(*t, m_writtenPosition, m_writtenRotation)) {
        m_basePosition = t->LocalPosition();
        m_baseRotation = t->LocalRotation();
        m_applied.Reset(&t->Object());
    }
    t->SetLocalPose(m_basePosition + m_baseRotation * m_positionOffset, m_baseRotation * math::Euler(m_rotationOffset));
    // Read back from the transform, so the next comparison is against what it really stores.
    m_writtenPosition = t->LocalPosition();
    m_writtenRotation = t->LocalRotation();
}

void CameraShaker::OnEnable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Register(*this);
}

void CameraShaker::OnDisable() {
    // Apply no longer runs once disabled, so the offset has to come off here or it would stay on
    // the target.
    Restore();
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
