#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are derived from the parents on
// each read; hierarchies in this game are shallow.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    NAURO_TYPE(Transform, Component)
public:
    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        if (_localPosition == p) return;
        _localPosition = p;
        Touch();
    }
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        if (_localRotation == q) return;
        _localRotation = q;
        Touch();
    }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        if (_localScale == s) return;
        _localScale = s;
        Touch();
    }
    Vector3 GetLocalEulerAngles() const { return ToEulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        _localRotation = Euler(degrees);
        Touch();
    }

    // Grows whenever this transform or one above it changes (local pose, scale or parent), so a reader can tell
    // that a world value it keeps is stale without working the value out again.
    uint64_t HierarchyVersion() const;

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return ToEulerAngles(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // Approximate world scale (exact without rotated non-uniform parents).
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 GetForward() const;
    Vector3 GetRight() const;
    Vector3 GetUp() const;
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward)); }

    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* GetParent() const { return _parent; }
    // Re-parents; with `worldPositionStays` the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& GetRoot();
    const std::vector<Transform*>& Children() const { return _children; }
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A descendant by path of names ("Body/Eyes").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    friend class GameObject;
    friend struct ObjectBuilder;
    friend class Scene;
    friend class Engine;
    void LinkParent(Transform* parent, int siblingIndex = -1);

    // Every change of a local value or of the parent takes a new number from one clock.
    void Touch() { _version = ++s_versionClock; }
    static inline uint64_t s_versionClock = 0;
    uint64_t _version = 0;
    // World values as last worked out, each valid while the hierarchy version it was worked out at holds: a
    // read of an unmoved transform is a walk up the versions instead of the maths of every level.
    mutable uint64_t _positionVersion = ~uint64_t{0};
    mutable uint64_t _rotationVersion = ~uint64_t{0};
    mutable uint64_t _matrixVersion = ~uint64_t{0};
    mutable Vector3 _worldPosition{0.0f};
    mutable Quaternion _worldRotation = QuaternionIdentity;
    mutable Matrix4x4 _worldMatrix{1.0f};
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = QuaternionIdentity;
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

} // namespace engine
