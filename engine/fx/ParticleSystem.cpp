/*
 * Spawns particles into one vector, then ages, moves and removes them as time advances. Update
 * picks the scaled or unscaled delta and hands it to Simulate, which filters out bad values before
 * Step emits, moves the particles and finally raises the arrival events. Play, Stop and Pause
 * steer this through m_state and m_emitting, which Step reads. Positions and velocities are stored
 * in the chosen simulation space, so code that needs world positions has to go through
 * WorldPosition.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/fx/FxRegistry.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Scales by a random factor within the spread: value 2 with spread 0.25 gives 1.5 to 2.5. The
// negated test also returns a NaN spread's value unchanged. No random number is drawn on that
// path, so changing a spread from zero shifts the later draws of a seeded run.
float Spread(float value, float spread) {
    if (!(spread > 0.0f)) return value;
    return value * (1.0f + math::Clamp01(spread) * random::Range(-1.0f, 1.0f));
}

// Picking z evenly and then an angle around the axis gives an even distribution over the unit
// sphere, as equal slices of height cover equal areas. The max keeps rounding from putting a
// negative number under the root.
Vec3 RandomDirection() {
    const float z = random::Range(-1.0f, 1.0f);
    const float phi = random::Value() * 2.0f * math::kPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake)
        .Field("m_Looping", &ParticleSystem::m_Looping)
        .Field("m_Duration", &ParticleSystem::m_Duration)
        .Field("m_StartLifetime", &ParticleSystem::m_StartLifetime)
        .Field("m_StartSpeed", &ParticleSystem::m_StartSpeed)
        .Field("m_StartSize", &ParticleSystem::m_StartSize)
        .Field("m_StartSpread", &ParticleSystem::m_StartSpread)
        .Field("m_StartColor", &ParticleSystem::m_StartColor)
        .Field("m_MaxParticles", &ParticleSystem::m_MaxParticles)
        .Field("m_SimulationSpace", &ParticleSystem::m_SimulationSpace)
        .Field("m_UseUnscaledTime", &ParticleSystem::m_UseUnscaledTime)
        .Field("m_EmissionRate", &ParticleSystem::m_EmissionRate)
        .Field("m_BurstCount", &ParticleSystem::m_BurstCount)
        .Field("m_Shape", &ParticleSystem::m_Shape)
        .Field("m_ShapeRadius", &ParticleSystem::m_ShapeRadius)
        .Field("m_ShapeAngle", &ParticleSystem::m_ShapeAngle)
        .Field("m_Gravity", &ParticleSystem::m_Gravity)
        .Field("m_Drag", &ParticleSystem::m_Drag)
        .Field("m_ColorOverLifetime", &ParticleSystem::m_ColorOverLifetime)
        .Field("m_EndColor", &ParticleSystem::m_EndColor)
        .Field("m_EndSizeMultiplier", &ParticleSystem::m_EndSizeMultiplier)
        .Field("m_TextureId", &ParticleSystem::m_TextureId)
        .Field("m_StartFrame", &ParticleSystem::m_StartFrame)
        .Field("m_AttractionTarget", &ParticleSystem::m_AttractionTarget)
        .Field("m_AttractionDelay", &ParticleSystem::m_AttractionDelay)
        .Field("m_AttractionStrength", &ParticleSystem::m_AttractionStrength)
        .Field("m_AttractionArriveDistance", &ParticleSystem::m_AttractionArriveDistance);
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    f(*this);
    // The list may contain this system as well, and f has already run on it.
    for (ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) f(*child);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Resuming keeps the clock, the debt and m_emitting, and fires no second burst. A system
        // that was stopped and then paused with particles left comes back as Playing without
        // emitting, and Step stops it once they are gone.
        if (s.m_state == State::Paused) {
            s.m_state = State::Playing;
            return;
        }
        // A one-shot system that is only waiting for its last particles gets past this test and
        // starts a new cycle, keeping those particles.
        if (s.m_state == State::Playing && s.m_emitting) return;
        s.m_state = State::Playing;
        s.m_emitting = true;
        s.m_time = 0.0f;
        s.m_emitDebt = 0.0f;
        s.Emit(s.m_BurstCount);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        // Step returns early only for Paused, so the particles left behind by a stopped system go
        // on moving and ageing.
        s.m_state = State::Stopped;
        s.m_emitting = false;
        s.m_emitDebt = 0.0f;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.m_particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // A stopped system with particles left can be frozen too. An empty one stays Stopped, so
        // the next Play begins a full cycle with its burst.
        if (s.m_state == State::Playing || !s.m_particles.empty()) s.m_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.m_particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (m_state == State::Playing || m_state == State::Paused || !m_particles.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* child : GetObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this && child->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit the spawn is skipped and not made up later, because Step has already taken it
    // off the debt.
    if (static_cast<int>(m_particles.size()) >= m_MaxParticles) return;
    Particle p;
    // The floor keeps the lifetime above zero, since Step divides the age by it.
    p.lifetime = std::max(1e-3f, Spread(m_StartLifetime, m_StartSpread));
    p.startSize = Spread(m_StartSize, m_StartSpread);
    p.size = p.startSize;
    p.startColor = m_StartColor;
    p.color = m_StartColor;
    Vec3 direction{0, 0, 1};
    Vec3 position{0.0f};
    switch (m_Shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = RandomDirection();
            // Folding the lower half upward keeps the directions evenly spread over the dome
            // around +z.
            if (m_Shape == ParticleShape::Hemisphere) direction.z = std::fabs(direction.z);
            position = direction * (m_ShapeRadius * random::Value());
            break;
        case ParticleShape::Cone: {
            const float angle = random::Value() * m_ShapeAngle * math::kDeg2Rad;
            const float phi = random::Value() * 2.0f * math::kPi;
            direction = {std::sin(angle) * std::cos(phi), std::sin(angle) * std::sin(phi), std::cos(angle)};
            // The root spreads the starting points evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area. Position and direction use
            // separate angles, so they are independent.
            const float r = m_ShapeRadius * std::sqrt(random::Value());
            const float phi2 = random::Value() * 2.0f * math::kPi;
            position = {r * std::cos(phi2), r * std::sin(phi2), 0.0f};
            break;
        }
    }
    p.velocity = direction * Spread(m_StartSpeed, m_StartSpread);
    p.position = position;
    if (m_SimulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(position);
        // Velocity takes only the rotation, so the object's scale and position don't alter its
        // speed.
        p.velocity = t.Rotation() * p.velocity;
    }
    m_particles.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return m_SimulationSpace == ParticleSimulationSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

void ParticleSystem::Simulate(float dt) {
    // A NaN or infinite step would stick in the clock and in the particles' ages. Zero is let
    // through.
    if (!std::isfinite(dt) || dt < 0.0f) return;
    Step(dt);
}

void ParticleSystem::Step(float dt) {
    if (m_state == State::Paused) return;
    if (m_state == State::Playing && m_emitting) {
        m_time += dt;
        // The debt carries fractions of a particle between steps. At 10 per second and a 0.016
        // step it grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += std::max(0.0f, m_EmissionRate) * dt;
        const int due = static_cast<int>(std::floor(m_emitDebt));
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
        if (m_time >= m_Duration) {
            // Looping with a zero duration is treated as a one-shot, because subtracting zero
            // would never bring m_time down.
            if (m_Looping && m_Duration > 0.0f) {
                int cycles = 0;
                // A long step can cross several cycles, each with its burst: with a duration of 5,
                // a time of 15.1 emits three and leaves 0.1. The limit of 100 bounds the work for
                // tiny durations, and the time left over waits for the next step.
                while (m_time >= m_Duration && cycles++ < 100) {
                    m_time -= m_Duration;
                    Emit(m_BurstCount);
                }
            } else {
                m_emitting = false;
                m_time = m_Duration;
            }
        }
    }

    const Transform& t = GetTransform();
    const bool local = m_SimulationSpace == ParticleSimulationSpace::Local;
    // Gravity is given in world axes, so local simulation turns it into the object's axes. The
    // target position is converted likewise, letting the loop below work in one space.
    const Vec3 gravity = local ? glm::inverse(t.Rotation()) * m_Gravity : m_Gravity;
    SceneObject* target = m_AttractionTarget.Get();
    Vec3 targetPosition{0.0f};
    if (target) targetPosition = local ? t.InverseTransformPoint(target->GetTransform().Position()) : target->GetTransform().Position();
    // A drag of 2 over a 0.1 step keeps 0.8 of the velocity. The clamp stops a large step from
    // reversing it.
    const float drag = std::clamp(1.0f - m_Drag * dt, 0.0f, 1.0f);
    int arrived = 0;

    // Moves one particle on by dt and returns true if it must be removed. It changes the age, so
    // it may run only once per particle and step.
    auto dead = [&](Particle& p) {
        p.age += dt;
        const bool pulled = target && p.age >= m_AttractionDelay;
        // With a target every particle is headed for it: none dies of age before arriving (within reason).
        if (!target && p.age >= p.lifetime) return true;
        // Removes a particle that never arrives, without counting it: lifetime 1 and delay 0.3
        // give a limit of 11.3 seconds.
        if (target && p.age >= p.lifetime + m_AttractionDelay + 10.0f) return true;
        p.velocity = (p.velocity + gravity * dt) * drag;
        if (pulled) {
            p.attracted = true;
            Vec3 to = targetPosition - p.position;
            if (glm::length(to) <= m_AttractionArriveDistance) {
                ++arrived;
                return true;
            }
            // The wanted velocity is proportional to the remaining distance, so the pull eases off
            // near the target.
            p.velocity = math::Lerp(p.velocity, to * m_AttractionStrength, math::Clamp01(m_AttractionStrength * dt));
            Vec3 next = p.position + p.velocity * dt;
            // A dot product of zero or less means this move would reach or pass the target.
            // Without that test a fast particle could jump over the arrival radius: from 1 unit
            // away, a move of 1.5 ends 0.5 beyond.
            if (glm::dot(targetPosition - next, to) <= 0.0f || glm::length(targetPosition - next) <= m_AttractionArriveDistance) {
                ++arrived;
                return true;
            }
            p.position = next;
        } else {
            p.position += p.velocity * dt;
        }
        const float f = math::Clamp01(p.age / p.lifetime);
        p.size = p.startSize * math::Lerp(1.0f, m_EndSizeMultiplier, f);
        p.color = m_ColorOverLifetime ? Color::Lerp(p.startColor, m_EndColor, f) : p.startColor;
        return false;
    };
    // Closes the gaps in place and preserves the order of the survivors.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        if (dead(m_particles[i])) continue;
        if (kept != i) m_particles[kept] = m_particles[i];
        ++kept;
    }
    m_particles.resize(kept);

    if (m_state == State::Playing && !m_emitting && m_particles.empty()) m_state = State::Stopped;
    // Raised after the loop has finished with the vector, so a handler may emit or clear particles
    // here.
    for (int i = 0; i < arrived; ++i) OnParticleAttracted.Raise();
}

void ParticleSystem::Awake() {
    // Children are not started from here; each has its own m_PlayOnAwake.
    if (m_PlayOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Time& time = GetWorld().GetTime();
    Simulate(m_UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::OnEnable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Particles().Add(*this);
}

void ParticleSystem::OnDisable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Particles().Remove(*this);
}

}  // namespace engine
