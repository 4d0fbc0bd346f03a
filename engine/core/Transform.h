#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

enum class Space { World, Self };

// Told when a transform's world pose changes (directly or through a parent). Called at most once
// between two reads of the pose, so a burst of changes costs one call. The watcher must remove
// itself before it dies.
class TransformWatcher {
public:
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object, relative to its parent. Every scene object has
// exactly one, created with it. The hierarchy itself lives in the scene objects; the transform
// offers it in pose terms. World values are cached and recomputed only after a change.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Scale in world space; exact only while no parent is both rotated and non-uniformly scaled.
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the object so that its forward axis points along the direction.
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction, Vector3::Up())); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // Points are moved, rotated and scaled; directions only rotated; vectors rotated and scaled.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const;
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

    // Hierarchy. With worldPositionStays the world pose is kept; otherwise the local pose.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const;
    Transform& GetChild(int index) const;
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);

private:
    friend class SceneObject;
    Transform() = default;

    void Invalidate();
    void Recompute() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();

    mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
    mutable Quaternion _worldRotation;
    mutable bool _dirty = true;
    std::vector<TransformWatcher*> _watchers;
};

}  // namespace ballpoint
