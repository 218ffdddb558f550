/*
 * Keeps each object's pose relative to its parent and works out world values by walking the parent
 * chain. World setters convert their input into the parent's space, store the local value and take
 * a new version number. Position, rotation and matrix reads compare that number along the chain
 * and recompute only when it has changed. Re-parenting and reordering keep the parent's child
 * list, or the scene's root list, in step with the parent pointer.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Moves a subtree's objects into another scene's table (re-parenting across scenes).
void MoveSubtree(GameObject& go, Scene& from, Scene& to) {
    // Each object is owned singly by a scene, so it is handed over before its children, which
    // follow one by one through the transform links.
    auto owned = from.Take(go);
    to.Add(std::move(owned));
    for (Transform* child : go.GetTransform().Children())
        MoveSubtree(child->GetGameObject(), from, to);
}
// Divides per component and gives 0 where the divisor is 0, so a flattened axis yields no infinity
// or NaN: (6, 3, 5) by (2, 0, 1) gives (3, 0, 5).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
} // namespace

Vector3 Transform::GetPosition() const {
    if (!_parent) return _localPosition;
    // Without a parent the local position is the world position, so only children reach the
    // version check and the cache.
    const uint64_t version = HierarchyVersion();
    if (version != _positionVersion) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        _positionVersion = version;
    }
    return _worldPosition;
}

void Transform::SetPosition(const Vector3& p) {
    // The local value depends on the parent's pose alone, not on this transform's own rotation or
    // scale.
    const Vector3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    if (local == _localPosition) return; // unchanged: readers keep what they worked out
    _localPosition = local;
    Touch();
}

// The newest version on the chain decides. Since each change takes a number above all earlier
// ones, a change at any level raises the maximum: versions 4, 9 and 7 give 9, and touching the
// first makes it 10 or more.
uint64_t Transform::HierarchyVersion() const {
    uint64_t version = _version;
    for (const Transform* t = _parent; t; t = t->_parent)
        version = std::max(version, t->_version);
    return version;
}

Quaternion Transform::GetRotation() const {
    if (!_parent) return _localRotation;
    const uint64_t version = HierarchyVersion();
    if (version != _rotationVersion) {
        _worldRotation = _parent->GetRotation() * _localRotation;
        _rotationVersion = version;
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // Removes the parent's rotation from the left, the reverse of how GetRotation composes it.
    // Normalizing stops rounding errors from building up over repeated sets.
    const Quaternion local = glm::normalize(_parent ? glm::inverse(_parent->GetRotation()) * q : q);
    if (local == _localRotation) return;
    _localRotation = local;
    Touch();
}

// Multiplies scales per component up the chain, ignoring rotation, and is not cached: a parent of
// (2, 1, 1) over a child of (3, 3, 3) gives (6, 3, 3).
Vector3 Transform::GetLossyScale() const { return _parent ? _parent->GetLossyScale() * _localScale : _localScale; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::GetForward() const { return GetRotation() * Vector3(0, 0, 1); }
Vector3 Transform::GetRight() const { return GetRotation() * Vector3(1, 0, 0); }
Vector3 Transform::GetUp() const { return GetRotation() * Vector3(0, 1, 0); }

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    const uint64_t version = HierarchyVersion();
    if (version != _matrixVersion) {
        // Translation, rotation and scale composed in place: the same numbers as multiplying the three
        // matrices, without two full products.
        Matrix4x4 local = glm::mat4_cast(_localRotation);
        // The first three columns are the rotated axes, so scaling each column applies the scale
        // before the rotation. The fourth column holds the translation.
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = Vector4(_localPosition, 1.0f);
        _worldMatrix = _parent ? _parent->GetLocalToWorldMatrix() * local : local;
        _matrixVersion = version;
    }
    return _worldMatrix;
}

Matrix4x4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then translation, one level at a time up to the root. With scale 2 and
    // position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the outermost parent first, then each level down to this one, reversing the steps of
    // TransformPoint: (7, 0, 0) less (1, 0, 0), over scale 2, gives (3, 0, 0) again.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return GetRotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(GetRotation()) * world; }

// Like TransformPoint but without the translation, so scale still changes the length, unlike
// TransformDirection, which only rotates.
Vector3 Transform::TransformVector(const Vector3& local) const {
    const Vector3 inParent = _localRotation * (_localScale * local);
    return _parent ? _parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(world) : world;
    return SafeDivide(glm::inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // In Self space the delta is turned by the world rotation but not scaled, so its length stays
    // in world units.
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about world axes.
        _localRotation = glm::normalize(_localRotation * Euler(eulerDegrees));
        Touch();
    } else
        SetRotation(Euler(eulerDegrees) * GetRotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * AngleAxis(degrees, axis));
        Touch();
    } else
        SetRotation(AngleAxis(degrees, axis) * GetRotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same amount. At (3, 0, 0),
    // 180 degrees around Y about (1, 0, 0) turns the offset (2, 0, 0) into (-2, 0, 0) and ends at
    // (-1, 0, 0).
    SetPosition(point + q * (GetPosition() - point));
    SetRotation(q * GetRotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - GetPosition();
    // A target at the same spot gives no direction to face, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.GetPosition(), worldUp); }

// Sets the parent and adds this to its child list; the caller must already have removed it from
// the old list. An index that is negative or past the end appends.
void Transform::LinkParent(Transform* parent, int siblingIndex) {
    _parent = parent;
    Touch();
    if (!parent) return;
    auto& siblings = parent->_children;
    if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size()))
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin() + siblingIndex, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so it refuses both this transform and any of its
    // descendants; a cycle would make every parent walk endless.
    for (const Transform* t = parent; t; t = t->_parent) {
        if (t == this) {
            Debug::LogError("Cannot make '" + GetName() + "' a child of its own descendant.");
            return;
        }
    }
    // The world pose has to be read before the link changes, as afterwards it would be derived
    // from the new parent.
    const Vector3 worldPos = GetPosition();
    const Quaternion worldRot = GetRotation();
    const Vector3 worldScale = GetLossyScale();
    GameObject& go = GetGameObject();
    Scene* oldScene = go.GetScene();
    if (_parent)
        std::erase(_parent->_children, this);
    else if (oldScene)
        oldScene->RemoveRoot(go);
    LinkParent(parent);
    Scene* newScene = parent ? parent->GetGameObject().GetScene() : oldScene;
    // A new parent in another scene pulls the whole subtree into that scene; detaching to no
    // parent stays in the old one.
    if (newScene && oldScene && newScene != oldScene) MoveSubtree(go, *oldScene, *newScene);
    if (!parent && newScene) newScene->AddRoot(go);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 is
        // stored as 3. An axis where the parent's scale is 0 becomes 0.
        _localScale = parent ? SafeDivide(worldScale, parent->GetLossyScale()) : worldScale;
        Touch();
    }
    go.RefreshActive();
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(_children.size())) {
        Debug::LogError("Transform child out of bounds on '" + GetName() + "'.");
        return nullptr;
    }
    return _children[index];
}

// Follows the first child whose name matches each segment and does not go back to try a later
// sibling of the same name. An empty path returns this transform, a missing segment null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->GetName() == segment) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, because the walk starts here.
bool Transform::IsChildOf(const Transform& parent) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &parent) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    // Roots have no parent list, so their order comes from the scene; without a scene the index is
    // 0.
    const Scene* scene = GetGameObject().GetScene();
    if (!scene) return 0;
    const auto& roots = scene->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
    return static_cast<int>(it - roots.begin());
}

// The index counts positions after this one has been taken out: moving A to 1 in A, B, C leaves B,
// C and then gives B, A, C.
void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        std::erase(_parent->_children, this);
        LinkParent(_parent, index);
        return;
    }
    if (Scene* scene = GetGameObject().GetScene()) {
        scene->RemoveRoot(GetGameObject());
        scene->AddRoot(GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(-1); }

void Transform::DetachChildren() {
    // Works on a copy, since SetParent erases each child from _children during the loop.
    const std::vector<Transform*> children = _children;
    for (Transform* child : children)
        child->SetParent(nullptr, true);
}

} // namespace engine
