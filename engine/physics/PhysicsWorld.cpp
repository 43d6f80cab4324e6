/*
 * Forwards the public physics settings, the frame and step hooks and the counts to one owned
 * PhysicsState, which holds the Bullet world and the proxies. Settings that alter which pairs may
 * collide also refresh the broadphase, since pairs already admitted are not filtered again by
 * themselves. In a frame, BeforeFrame must record the frame time first; FixedStep then runs for
 * each due step, and interpolation follows once no further step is due.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

namespace {
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < kLayerCount) return true;
    log::Warning("physics: {}: layer {} is outside 0..31; ignored", what, layer);
    return false;
}
}  // namespace

// The current world may be null. Stepping still works then, but the frame hooks skip
// interpolation, which needs the world's clock.
PhysicsWorld::PhysicsWorld() : m_state(std::make_unique<detail::PhysicsState>(World::CurrentOrNull())) {}

PhysicsWorld::PhysicsWorld(World& world) : m_state(std::make_unique<detail::PhysicsState>(&world)) {}

// Defaulted here, where PhysicsState is a complete type, as the unique_ptr needs it to delete the
// state.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World& world) { return world.GetSystem<PhysicsWorld>(); }

// ---------------------------------------------------------------- settings

Vec3 PhysicsWorld::Gravity() const { return detail::ToVec3(m_state->dynamics->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    m_state->dynamics->setGravity(detail::ToBt(gravity));
    // Bodies keep their own gravity value, and sleeping ones would go on resting under the old
    // one, so each affected body is updated and woken.
    for (auto& b : m_state->bodies) {
        if (!b->inWorld || b->kinematic || !b->rigidbody->UseGravity()) continue;
        b->body->setGravity(detail::ToBt(gravity));
        b->body->activate(true);
    }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA, "SetLayerCollision") || !ValidLayer(layerB, "SetLayerCollision")) return;
    auto& matrix = m_state->layerMatrix;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    const std::uint32_t before = matrix[a];
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5
        // and row 5 gets bit 3. If the layers are equal, the same bit is set twice.
        matrix[a] |= LayerBit(layerB);
        matrix[b] |= LayerBit(layerA);
    } else {
        matrix[a] &= ~LayerBit(layerB);
        matrix[b] &= ~LayerBit(layerA);
    }
    // Existing pairs were admitted under the old matrix.
    if (matrix[a] != before) m_state->RefreshAllBroadphase();
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount) return false;
    // An out-of-range layerB gives an empty bit and so false; only layerA, used as an index, needs
    // the check above.
    return (m_state->layerMatrix[static_cast<std::size_t>(layerA)] & LayerBit(layerB)) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return m_state->layerMatrix[static_cast<std::size_t>(layer)];
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    detail::PhysicsState& s = *m_state;
    // Serial 0 means none assigned yet. Numbering on first use lets a pair be recorded before
    // either collider has a proxy.
    if (a.m_serial == 0) a.m_serial = s.nextSerial++;
    if (b.m_serial == 0) b.m_serial = s.nextSerial++;
    const std::uint64_t key = detail::PairKey(a.m_serial, b.m_serial);
    if (ignore) s.ignoredPairs.insert(key);
    else s.ignoredPairs.erase(key);
    if (a.m_proxy) s.RefreshBroadphase(*a.m_proxy);
    if (b.m_proxy) s.RefreshBroadphase(*b.m_proxy);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    // A collider without a serial was never passed to IgnoreCollision, so it cannot be in the set.
    if (a.m_serial == 0 || b.m_serial == 0) return false;
    return m_state->PairIgnored(a.m_serial, b.m_serial);
}

bool PhysicsWorld::QueriesHitTriggers() const { return m_state->queriesHitTriggers; }

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { m_state->queriesHitTriggers = hit; }

bool PhysicsWorld::ExactShapeQueries() const { return m_state->exactQueries; }

void PhysicsWorld::SetExactShapeQueries(bool exact) { m_state->exactQueries = exact; }

int PhysicsWorld::SolverIterations() const { return m_state->dynamics->getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int iterations) {
    m_state->dynamics->getSolverInfo().m_numIterations = std::max(1, iterations);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::BeforeFrame() {
    detail::PhysicsState& s = *m_state;
    s.unloadingScene = nullptr;
    if (!s.world) return;
    const Time& time = s.world->GetTime();
    // Must be stored before Interpolate, which measures alpha from it.
    s.frameTime = time.TimeSinceStart();
    if (!time.FixedStepDue()) s.Interpolate();  // no step this frame: smooth from the last one
}

void PhysicsWorld::FixedStep(float step) {
    detail::PhysicsState& s = *m_state;
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(step > 0.0f)) return;
    s.Step(step);
    // With three steps due, this runs only after the third; earlier blends would be overwritten at
    // once.
    if (s.world && !s.world->GetTime().FixedStepDue()) s.Interpolate();
}

// The mark lasts until the next BeforeFrame clears it.
void PhysicsWorld::OnSceneUnloading(Scene& scene) { m_state->unloadingScene = &scene; }

// Pushes moved transforms into Bullet between steps; the false flag leaves out drag and the
// recording of pre-step velocities.
void PhysicsWorld::SyncTransforms() { m_state->SyncTransforms(0.0f, false); }

std::uint64_t PhysicsWorld::StepCount() const { return m_state->stepCount; }

std::size_t PhysicsWorld::ColliderCount() const { return m_state->colliders.size(); }

// Walks the live list directly, so the visitor must not add or remove colliders.
void PhysicsWorld::ForEachCollider(const std::function<void(Collider&)>& visit) const {
    for (const auto& proxy : m_state->colliders)
        if (proxy && proxy->collider && proxy->collider->IsAlive()) visit(*proxy->collider);
}

std::size_t PhysicsWorld::BodyCount() const { return m_state->bodies.size(); }

std::size_t PhysicsWorld::JointCount() const { return m_state->joints.size(); }

}  // namespace engine
