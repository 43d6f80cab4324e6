#pragma once
// Internal to engine/physics: walks of the broadphase trees. Bullet's own ray walk keeps the full ray
// length to the end and so visits every object along the line; this one goes nearest box first and
// stops at the closest hit found so far.
#include "engine/physics/internal/ExactShapes.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <utility>
#include <vector>

namespace engine::detail {

inline const btCollisionObject* LeafObject(const btDbvtNode* leaf) {
    return static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
}

// Calls leaf(object, maxFraction) for every object whose box the segment enters before `maxFraction`,
// nearest box first; the callback lowers maxFraction when it finds a hit.
template <typename Leaf>
void WalkSegment(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, btScalar& maxFraction,
                 Leaf&& leaf) {
    thread_local std::vector<std::pair<const btDbvtNode*, btScalar>> stack;
    const btVector3 inverse = exact::InverseDirection(to - from);
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        btScalar entry = 0;
        if (!exact::SegmentEntersBox(from, inverse, tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), maxFraction, entry))
            continue;
        stack.clear();
        stack.emplace_back(tree.m_root, entry);
        while (!stack.empty()) {
            const auto [node, at] = stack.back();
            stack.pop_back();
            if (!(at < maxFraction)) continue;
            if (node->isleaf()) {
                leaf(LeafObject(node), maxFraction);
                continue;
            }
            btScalar e0 = 0;
            btScalar e1 = 0;
            const btDbvtNode* c0 = node->childs[0];
            const btDbvtNode* c1 = node->childs[1];
            const bool in0 = exact::SegmentEntersBox(from, inverse, c0->volume.Mins(), c0->volume.Maxs(), maxFraction, e0);
            const bool in1 = exact::SegmentEntersBox(from, inverse, c1->volume.Mins(), c1->volume.Maxs(), maxFraction, e1);
            if (in0 && in1) {
                if (e0 <= e1) {
                    stack.emplace_back(c1, e1);
                    stack.emplace_back(c0, e0);
                } else {
                    stack.emplace_back(c0, e0);
                    stack.emplace_back(c1, e1);
                }
            } else if (in0) {
                stack.emplace_back(c0, e0);
            } else if (in1) {
                stack.emplace_back(c1, e1);
            }
        }
    }
}

// Calls leaf(object, aabbMin, aabbMax) for every object whose box overlaps lo..hi.
template <typename Leaf>
void WalkBox(const btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi, Leaf&& leaf) {
    thread_local std::vector<const btDbvtNode*> stack;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                leaf(LeafObject(node), node->volume.Mins(), node->volume.Maxs());
            } else {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            }
        }
    }
}

}  // namespace engine::detail
