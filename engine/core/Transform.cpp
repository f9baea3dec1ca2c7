/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Setters write local values, converting world input through the parent, then call
 * MarkDirty, which flags the whole subtree. The next world read runs UpdateWorld, which refreshes
 * dirty ancestors first. Hierarchy edits go through ObjectSystem, which also supplies the sibling
 * list of root objects.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectSystem.h"

// Call after any change to local values or parent. The recursion visits the whole subtree even
// when it is already dirty, so its cost grows with the number of descendants.
void Transform::MarkDirty() {
    hasChanged = true;
    ++version_;
    if (watchers_ > 0) ++watchedChanges_;
    if (dirty_) {
        // Children of a dirty transform are dirty already, but their versions still move on.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Pulls the parent's cached values, which refreshes every dirty ancestor on the way up. A clean
// transform therefore has clean ancestors, and MarkDirty keeps that true by flagging all
// descendants.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is composed apart from the matrix, so scale cannot distort it, and normalized
        // so that rounding does not build up down the hierarchy.
        worldRotation_ = Quaternion::Normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::setPosition(Vector3 p) {
    // With an unrotated root parent at x = 10 and scale 2, world x = 14 becomes local (14 - 10) /
    // 2 = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q) : Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Both values are converted before the single MarkDirty, so the subtree is walked once and
    // version() rises by one.
    localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q) : Quaternion::Normalize(q);
    MarkDirty();
}

// Multiplies local scales axis by axis up to the root. Rotations between levels are ignored, so
// the result is only approximate when a rotated child sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Inverse of TRS without a general matrix inverse: undo translation, rotation, then scale.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis with zero scale has no inverse; it yields 0 instead of infinity or NaN.
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safe(d.x, localScale_.x), safe(d.y, localScale_.y), safe(d.z, localScale_.z)};
}

void Transform::Translate(Vector3 t, Space space) {
    // TransformDirection rotates but does not scale, so a Self move of length 1 covers one world
    // unit whatever the object's scale.
    if (space == Space::World) setPosition(position() + t);
    else setPosition(position() + TransformDirection(t));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Rotates the offset from the pivot and the orientation by the same q, so the distance to the
    // pivot is kept.
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the current rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child. SetParent relies on that to
// refuse parenting a transform to itself.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

// Resolves one name per level: "a/b" looks for "a" here and then for "b" below it. If the rest of
// the path is missing under one "a", the next sibling named "a" is tried.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : ObjectSystem::RootsOf(gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    // A transform missing from its list reports 0, the same as a first child.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int i) {
    auto& list = parent_ ? parent_->children_ : ObjectSystem::RootsOf(gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, against the shortened list, so a huge index means last. Moving a to
    // 2 in [a, b, c] leaves [b, c], then gives [b, c, a].
    i = std::clamp(i, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, this);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before Reparent, because these calls go through the current
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    ObjectSystem::Reparent(this, p);
    if (worldPositionStays) {
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? Quaternion::Normalize(Quaternion::Inverse(p->rotation()) * wr) : wr;
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. Where the
        // parent's scale is 0, the old world scale is taken over as it is.
        auto safe = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    // Needed even when the local values are kept, since a new parent changes the world pose.
    MarkDirty();
}

// Detaches from the back, keeping each child's world pose. The loop ends because each SetParent
// call takes the child out of children_.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}
