#pragma once
// ParticleSystem: particle emission and motion at state level; the render module draws Particles().
//
// Playing, a system emits m_BurstCount particles at the start of each cycle and m_EmissionRate per
// second through it; a non-looping system stops emitting after m_Duration and stops once its last
// particle has died. Stop ends emission (the particles live out their lifetime, or vanish with
// StopEmittingAndClear); Pause freezes everything. Play/Stop/Pause/Clear reach child systems too unless
// told not to. Particles move by their velocity, gravity and drag, in the system's local space (the
// renderer applies the transform) or in world space. With an attraction target they are pulled to it
// after m_AttractionDelay and die on arrival, not of age (UI rewards flying into a counter), raising
// OnParticleAttracted. Random draws go through the engine generator, so a seeded run repeats.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"

#include <string>
#include <vector>

namespace engine {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float size = 1.0f;
    Color color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor;
    bool attracted = false;  // being pulled to the attraction target
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Component {
    DORVANE_OBJECT(ParticleSystem, Component)

public:
    // main
    bool m_PlayOnAwake = true;
    bool m_Looping = true;
    float m_Duration = 5.0f;
    float m_StartLifetime = 1.0f;
    float m_StartSpeed = 5.0f;
    float m_StartSize = 1.0f;
    float m_StartSpread = 0.0f;  // 0..1: each start value varies by up to this fraction either way
    Color m_StartColor;
    int m_MaxParticles = 1000;
    ParticleSimulationSpace m_SimulationSpace = ParticleSimulationSpace::Local;
    bool m_UseUnscaledTime = false;
    // emission
    float m_EmissionRate = 10.0f;
    int m_BurstCount = 0;
    // shape
    ParticleShape m_Shape = ParticleShape::Cone;
    float m_ShapeRadius = 1.0f;
    float m_ShapeAngle = 25.0f;  // cone half-angle, degrees
    // over lifetime
    Vec3 m_Gravity{0.0f};  // world acceleration
    float m_Drag = 0.0f;   // fraction of velocity lost per second
    bool m_ColorOverLifetime = false;
    Color m_EndColor{1, 1, 1, 0};
    float m_EndSizeMultiplier = 1.0f;
    // look
    std::string m_TextureId;
    int m_StartFrame = 0;
    // attraction
    Ref<SceneObject> m_AttractionTarget;
    float m_AttractionDelay = 0.3f;
    float m_AttractionStrength = 8.0f;
    float m_AttractionArriveDistance = 0.1f;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // Raised once for each particle that reaches the attraction target.
    Event<ParticleSystem> OnParticleAttracted;

    // ---- playback ----
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    bool IsEmitting() const { return m_state == State::Playing && m_emitting; }
    // Playing or any particle left (here, and in the children unless told not to).
    bool IsAlive(bool withChildren = true) const;
    float PlaybackTime() const { return m_time; }

    // ---- settings changed at run time ----
    void SetEmissionRate(float perSecond) { m_EmissionRate = std::max(0.0f, perSecond); }
    void SetBurstCount(int count) { m_BurstCount = std::max(0, count); }
    void SetStartSize(float size) { m_StartSize = size; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    void SetStartLifetime(float seconds) { m_StartLifetime = seconds; }
    void SetStartSpeed(float speed) { m_StartSpeed = speed; }
    void SetTextureId(std::string id) { m_TextureId = std::move(id); }
    void SetMaxParticles(int count) { m_MaxParticles = std::max(0, count); }
    void SetAttractionTarget(SceneObject* target) { m_AttractionTarget.Reset(target); }

    // ---- state for the renderer ----
    const std::vector<Particle>& Particles() const { return m_particles; }
    std::size_t ParticleCount() const { return m_particles.size(); }
    Vec3 WorldPosition(const Particle& p) const;

    // Advances by `dt` seconds (the Update hook does this with the frame's delta).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    // Kept in the world's FxRegistry while enabled (the renderer draws from it).
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void SpawnOne();
    void Step(float dt);

    State m_state = State::Stopped;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    std::vector<Particle> m_particles;
};

}  // namespace engine
