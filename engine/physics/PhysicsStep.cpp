// One fixed step: follow moved transforms, step Bullet, write poses back, report contacts. Also the
// pair filter the broadphase asks.
#include "engine/physics/internal/PhysicsState.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Common view of the two proxy kinds, so that the pair filter can weigh a whole body against a
// single collider field by field.
struct FilterInfo {
    bool moving = false;   // a body of any kind, a controller, or a trigger riding a body
    bool dynamic = false;  // a non-kinematic body
    bool trigger = false;
    const BodyProxy* body = nullptr;
    int layer = 0;
};

// The collider branch leaves dynamic false even when the collider rides a dynamic body, and the
// body branch leaves trigger false.
FilterInfo InfoOf(const ProxyBase& base) {
    FilterInfo info;
    if (base.kind == ProxyKind::Body) {
        const auto& b = static_cast<const BodyProxy&>(base);
        info.moving = true;
        info.dynamic = !b.kinematic;
        info.body = &b;
        info.layer = b.layer;
    } else {
        const auto& c = static_cast<const ColliderProxy&>(base);
        info.moving = c.body != nullptr || c.controller;
        info.trigger = c.trigger;
        info.body = c.body;
        info.layer = c.layer;
    }
    return info;
}

}  // namespace

bool PhysicsState::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* pa = static_cast<const ProxyBase*>(a->getUserPointer());
    const auto* pb = static_cast<const ProxyBase*>(b->getUserPointer());
    // Without a proxy there is no layer, body or serial to judge by, so the pair is let through.
    if (!pa || !pb) return true;
    if (pa->kind == ProxyKind::Query || pb->kind == ProxyKind::Query) return true;
    const FilterInfo ia = InfoOf(*pa);
    const FilterInfo ib = InfoOf(*pb);
    // The null test matters: a bodiless trigger and a controller both carry null here, and
    // comparing the pointers alone would reject them as parts of one body.
    if (ia.body != nullptr && ia.body == ib.body) return false;
    // Triggers need something that moves; solid contacts need a body that the solver moves.
    if (ia.trigger || ib.trigger) {
        // A controller entering a static trigger passes because the controller counts as moving,
        // while two static triggers are dropped.
        if (!ia.moving && !ib.moving) return false;
    } else if (!ia.dynamic && !ib.dynamic) {
        return false;
    }
    // Reading one row is enough because SetLayerCollision keeps the matrix symmetric.
    if ((layerMatrix[static_cast<std::size_t>(ia.layer)] & LayerBit(ib.layer)) == 0) return false;
    if (!ignoredPairs.empty()) {
        // Ignored pairs are recorded per collider, but a body's solids share the body's proxy, so
        // a body is expanded into the serials of its solids.
        auto serials = [](const ProxyBase& base, std::vector<std::uint32_t>& out) {
            if (base.kind == ProxyKind::Body)
                for (const ColliderProxy* c : static_cast<const BodyProxy&>(base).solids) out.push_back(c->serial);
            else
                out.push_back(static_cast<const ColliderProxy&>(base).serial);
        };
        std::vector<std::uint32_t> sa;
        std::vector<std::uint32_t> sb;
        serials(*pa, sa);
        serials(*pb, sb);
        for (std::uint32_t x : sa)
            for (std::uint32_t y : sb)
                if (PairIgnored(x, y)) return false;
    }
    return true;
}

bool PhysicsState::PairIgnored(std::uint32_t serialA, std::uint32_t serialB) const {
    return !ignoredPairs.empty() && ignoredPairs.count(PairKey(serialA, serialB)) != 0;
}

// Makes Bullet drop the proxy's cached pairs and ask the filter again. A collider without an
// object of its own in the world is reached through its body.
void PhysicsState::RefreshBroadphase(ColliderProxy& proxy) {
    if (proxy.object && proxy.inWorld) dynamics->refreshBroadphaseProxy(proxy.object.get());
    else if (proxy.body && proxy.body->inWorld) dynamics->refreshBroadphaseProxy(proxy.body->body.get());
}

void PhysicsState::RefreshAllBroadphase() {
    for (auto& c : colliders)
        if (c->object && c->inWorld) dynamics->refreshBroadphaseProxy(c->object.get());
    for (auto& b : bodies)
        if (b->inWorld) dynamics->refreshBroadphaseProxy(b->body.get());
}

// ---------------------------------------------------------------- transforms

void PhysicsState::SyncTransforms(float step, bool forStep) {
    // Pending rebuilds run first, so the scans below compare against up-to-date parents, scales
    // and poses.
    SyncDirty();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& c = *colliders[i];
        SceneObject& object = c.collider->GetObject();
        if (object.Parent() != c.parentAtBuild || object.GetTransform().LossyScale() != c.scale) {
            MarkDirty(c);  // re-parented (maybe onto another body) or rescaled
            continue;
        }
        if (!c.built) continue;
        if (object.Layer() != c.layer) {
            c.layer = object.Layer();
            RefreshBroadphase(c);
        }
        if (!c.object || c.body) continue;  // compound children and riding triggers follow their body
        const Pose pose = ObjectPose(object);
        // An unmoved collider is skipped, so static geometry costs a comparison per sync and not a
        // new placement.
        if (SamePose(pose, c.lastPose)) continue;
        PlaceOwnObject(c, pose);
        c.lastPose = pose;
    }
    for (BodyProxy* b : bodyOrder) {
        SceneObject& object = b->rigidbody->GetObject();
        if (object.Parent() != b->parentAtBuild) MarkDirty(*b);
        if (object.Layer() != b->layer && b->inWorld) {
            b->layer = object.Layer();
            dynamics->refreshBroadphaseProxy(b->body.get());
        }
    }
    // Rebuilds what the two scans marked, before the next loop touches Bullet bodies.
    SyncDirty();

    for (BodyProxy* b : bodyOrder) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        const Pose pose = ObjectPose(rb.GetObject());
        // lastPose is the pose last exchanged with the transform. WriteBack and Interpolate
        // refresh it after their own writes, so a difference here means that something else moved
        // the object, and an interpolated pose is not mistaken for a teleport.
        if (!SamePose(pose, b->lastPose)) {
            // Gameplay moved the transform: a teleport, for kinematic bodies too (no push).
            const btTransform t = BodyComTransform(*b, pose);
            body.setCenterOfMassTransform(t);
            // For a kinematic body, setCenterOfMassTransform keeps the old pose as the
            // interpolation transform, from which Bullet would derive a velocity. Overwriting it
            // makes the jump carry none.
            body.setInterpolationWorldTransform(t);
            if (!b->kinematic) body.activate(true);
            b->lastPose = pose;
            // Both ends are set, or Interpolate would sweep the object across the jump.
            b->previous = b->current = pose;
        }
        if (b->hasMovePosition || b->hasMoveRotation) {
            // Starting from the body's present pose lets a request for position alone keep the
            // rotation, and the reverse.
            Pose target = BodyObjectPose(*b);
            if (b->hasMovePosition) target.position = b->movePosition;
            if (b->hasMoveRotation) target.rotation = b->moveRotation;
            const btTransform t = BodyComTransform(*b, target);
            if (b->kinematic) {
                body.setWorldTransform(t);  // Bullet derives the velocity that pushes others
                b->kinematicMoved = true;
            } else {
                // Unlike a teleport, this leaves previous and current alone, so interpolation
                // blends towards the new place after the step.
                body.setCenterOfMassTransform(t);
                body.activate(true);
            }
            b->hasMovePosition = b->hasMoveRotation = false;
        }
        if (forStep && !b->kinematic && body.isActive()) {
            // Implicit damping: drag 5 with a step of 0.02 scales the velocity by 1 / 1.1, so 10
            // becomes about 9.09. The factor stays above zero, so even huge drag cannot reverse
            // the motion. Syncs outside a step skip this, or they would damp twice.
            if (rb.m_Drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + step * rb.m_Drag)));
            if (rb.m_AngularDrag > 0.0f)
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + step * rb.m_AngularDrag)));
        }
        // Taken after drag and before the solver runs. VelocityOf returns it later.
        if (forStep) b->preStepVelocity = ToVec3(body.getLinearVelocity());
        SyncAttachedTriggers(*b);
    }
}

void PhysicsState::WriteBack() {
    for (BodyProxy* b : bodyOrder) {
        if (!b->inWorld) continue;
        // A kinematic body follows its transform, so it is written back only after a move request
        // shifted the Bullet side.
        if (b->kinematic && !b->kinematicMoved) continue;
        b->kinematicMoved = false;
        if (!b->kinematic && !b->body->isActive()) {
            b->previous = b->current;  // asleep: interpolation rests on the last pose
            continue;
        }
        const Pose pose = BodyObjectPose(*b);
        b->previous = b->current;
        b->current = pose;
        SceneObject& object = b->rigidbody->GetObject();
        object.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        // Reads the pose back instead of storing the computed one, so the next sync compares with
        // what the transform really returns.
        b->lastPose = ObjectPose(object);
        SyncAttachedTriggers(*b);
    }
}

void PhysicsState::Interpolate() {
    if (!world) return;
    const Time& time = world->GetTime();
    // With a fixed time of 1.02, a delta of 0.02 and a frame time of 1.03, alpha is 0.5, halfway
    // between the last two poses. The object is therefore drawn up to one step behind; the Bullet
    // body is not touched.
    const float alpha = math::Clamp01(static_cast<float>((frameTime - time.FixedTime()) / time.FixedDeltaTime()));
    for (BodyProxy* b : bodyOrder) {
        if (!b->inWorld || b->kinematic || b->rigidbody->m_Interpolation != RigidbodyInterpolation::Interpolate) continue;
        const Pose pose{math::Lerp(b->previous.position, b->current.position, alpha),
                        glm::slerp(b->previous.rotation, b->current.rotation, alpha)};
        SceneObject& object = b->rigidbody->GetObject();
        object.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        b->lastPose = ObjectPose(object);
    }
}

void PhysicsState::CheckBrokenJoints(std::vector<Ref<ConfigurableJoint>>& broken) {
    for (auto& joint : joints) {
        // Bullet disables a constraint once its breaking threshold is exceeded, so a disabled one
        // is taken as broken.
        if (!joint->constraint || joint->constraint->isEnabled()) continue;
        // The world holds a raw pointer to the constraint, so it must be removed there before the
        // reset frees it.
        dynamics->removeConstraint(joint->constraint.get());
        joint->constraint.reset();
        joint->broken = true;
        broken.emplace_back(joint->joint);
    }
}

void PhysicsState::Step(float step) {
    lastStep = step;
    SyncTransforms(step, true);
    // Zero substeps makes Bullet advance once by exactly this step, without accumulating time or
    // interpolating by itself.
    dynamics->stepSimulation(step, 0, step);
    ++stepCount;
    WriteBack();
    std::vector<Ref<ConfigurableJoint>> broken;
    CheckBrokenJoints(broken);
    // Contacts are dispatched after the poses are written back, so handlers see transforms from
    // the finished step.
    CollectContacts();
    DispatchContacts();
    for (auto& ref : broken)
        if (ConfigurableJoint* j = ref.Get()) j->RaiseJointBreak();
}

// Gives a body's velocity from before the step, because by the time contacts are reported the
// solver has already changed it. Colliders with neither body nor controller count as at rest.
Vec3 PhysicsState::VelocityOf(const ColliderProxy& proxy) const {
    if (proxy.body) return proxy.body->preStepVelocity;
    if (proxy.controller) return static_cast<const CharacterController*>(proxy.collider)->Velocity();
    return Vec3(0.0f);
}

}  // namespace engine::detail
