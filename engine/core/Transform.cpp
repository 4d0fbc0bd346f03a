/*
 * Keeps a local pose and derives the world pose from the chain of parents only when it is read.
 * Setters store local values and call Invalidate, which marks this transform and its descendants
 * dirty and tells the watchers; the next read of the matrix or rotation runs Recompute, which
 * brings the parents up to date first. World setters convert into the parent's space and go
 * through the local ones. Parent links are read from the scene objects, so hierarchy changes go
 * through SceneObject::AttachTo.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ballpoint {

void Transform::SetLocalPosition(Vector3 position) {
    // Stored before Invalidate because a watcher may read the new pose from inside its callback.
    _localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    _localRotation = rotation.Normalized();
    Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    _localPosition = position;
    _localRotation = rotation.Normalized();
    Invalidate();
}

void Transform::Recompute() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (const Transform* parent = Parent()) {
        // Reading the parent's matrix cleans the parent first, which upholds the rule that
        // Invalidate relies on.
        _localToWorld = parent->LocalToWorldMatrix() * local;
        // Rotation is kept as its own product because the matrix also carries scale.
        _worldRotation = (parent->Rotation() * _localRotation).Normalized();
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

// A clean transform always has a clean parent, so a dirty one already has dirty descendants and
// the walk can stop there.
void Transform::Invalidate() {
    if (_dirty) return;
    _dirty = true;
    // The copy lets a callback add or remove watchers without upsetting this loop. Until the pose
    // is read again it stays dirty, and further changes are not reported.
    for (TransformWatcher* watcher : std::vector<TransformWatcher*>(_watchers)) watcher->TransformChanged(*this);
    for (const auto& child : Owner().Children()) child->GetTransform().Invalidate();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) Recompute();
    return _localToWorld;
}

Vector3 Transform::Position() const {
    const Matrix4x4& matrix = LocalToWorldMatrix();
    return Vector3{matrix.m[12], matrix.m[13], matrix.m[14]};
}

Quaternion Transform::Rotation() const {
    if (_dirty) Recompute();
    return _worldRotation;
}

// Multiplies the local scales up the chain on each call, without a cache: a local x of 3 under a
// parent x of 2 gives 6.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // Recompute multiplies parent by local, so the parent's rotation is cancelled from the left
    // here.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    const Transform* parent = Parent();
    if (!parent) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                Quaternion::Inverse(parent->Rotation()) * rotation);
}

Vector3 Transform::TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(vector);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection ignores scale, so moving by 1 along an own axis covers 1 world unit even
    // when the object is scaled by 3.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's axes.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back: from (1, 0, 0), a half turn about y
    // around the origin ends at (-1, 0, 0), with the orientation turned as well.
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 forward = worldPosition - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Transform* Transform::Parent() const {
    SceneObject* parent = Owner().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot make '" + Name() + "' a child of itself or of one of its descendants.");
        return;
    }
    // The world pose is read now, since after AttachTo a different chain of parents defines it.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    SceneObject& self = Owner();
    if (parent) {
        SceneObject& newParent = parent->Owner();
        self.AttachTo(&newParent, newParent.GetScene(), newParent.Children().size());
    } else {
        self.AttachTo(nullptr, self.GetScene(), self.GetScene()->RootObjects().size());
    }
    _dirty = false;  // so that Invalidate reaches the watchers and the children
    if (worldPositionStays) {
        if (parent) {
            const Vector3 parentScale = parent->LossyScale();
            // World scale is parent times local, so dividing recovers the local one: 2 under a
            // parent of 4 gives 0.5. A parent axis of 0 has no quotient, so 0 is stored.
            auto divide = [](float value, float by) { return by == 0 ? 0 : value / by; };
            // The fields are written directly so that the one Invalidate below covers all three.
            _localPosition = parent->InverseTransformPoint(position);
            _localRotation = (Quaternion::Inverse(parent->Rotation()) * rotation).Normalized();
            _localScale = Vector3{divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                  divide(scale.z, parentScale.z)};
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
    Invalidate();
    self.RefreshActiveInHierarchy();
}

Transform& Transform::Root() {
    Transform* root = this;
    while (Transform* parent = root->Parent()) root = parent;
    return *root;
}

int Transform::ChildCount() const { return static_cast<int>(Owner().Children().size()); }

Transform& Transform::GetChild(int index) const {
    // A negative index becomes a huge size_t, so at() rejects it like one past the end.
    return Owner().Children().at(static_cast<std::size_t>(index))->GetTransform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->Parent()) {
        // The walk starts at this transform, so it counts as a child of itself.
        if (node == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : Owner().Children()) {
        if (!child->IsAlive() || child->Name() != first) continue;
        if (slash == std::string_view::npos) return &child->GetTransform();
        // For "Hand/Palm", a first Hand without a Palm does not end the search; the next child
        // named Hand is tried.
        if (Transform* found = child->GetTransform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = Owner();
    const auto& list = self.OwnerList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &self) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = Owner();
    const auto& list = self.OwnerList();
    // Out-of-range indexes go to the nearest end: 10 in a list of 3 becomes 2. The list must not
    // be empty, as std::clamp needs its low bound no greater than its high one.
    const std::size_t target = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    self.AttachTo(self.Parent(), self.GetScene(), target);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Owner().OwnerList().size()) - 1); }

// A watcher added twice is called twice, while RemoveWatcher drops all of its entries at once.
void Transform::AddWatcher(TransformWatcher& watcher) {
    _watchers.push_back(&watcher);
    // A watcher hears of changes from a clean pose onwards.
    LocalToWorldMatrix();
}

void Transform::RemoveWatcher(TransformWatcher& watcher) { std::erase(_watchers, &watcher); }

}  // namespace ballpoint
