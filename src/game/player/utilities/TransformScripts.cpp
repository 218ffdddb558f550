/*
 * Poses objects by writing their transforms, mostly once per frame. The scripts do not call each
 * other; what matters is the phase each one writes in, because a later write in the same frame
 * replaces an earlier one. Height pinning therefore runs in LateUpdate, and the look-at and shadow
 * scripts let a flag choose between Update and LateUpdate. The followers and the look-at blend
 * from the current pose, while the forced poses are rewritten from their fields each time.
 * PlayerFollow depends on its Awake having found the player and does nothing without one.
 */
#include "game/player/utilities/TransformScripts.h"

#include "game/framework/GameManager.h"

void UnparentOnCall::Unparent() { GetTransform().SetParent(nullptr, true); }

void RandomRotation::Start() {
    GetTransform().SetRotation(
        engine::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)));
}

void RotateAround::Describe(engine::TypeBuilder<RotateAround>& t) {
    t.Field("rotationSpeed", &RotateAround::rotationSpeed).Field("offset", &RotateAround::offset);
}

// The offset is added to the current angles, so it builds up: with offset 30, a second activation
// leaves the object 60 degrees on, plus whatever it has spun in between.
void RotateAround::OnEnable() {
    Transform& t = GetTransform();
    t.SetLocalEulerAngles(t.GetLocalEulerAngles() + Vector3(0.0f, offset, 0.0f));
}

void RotateAround::Update() {
    Transform& t = GetTransform();
    // At rotationSpeed 20 and a frame of 0.02 s the step is 0.4 + 1 = 1.4 degrees.
    t.SetLocalEulerAngles(t.GetLocalEulerAngles() + Vector3(0.0f, rotationSpeed * Time::deltaTime + 1.0f, 0.0f));
}

void SmoothLookAt::Describe(engine::TypeBuilder<SmoothLookAt>& t) {
    t.Field("target", &SmoothLookAt::target)
        .Field("speed", &SmoothLookAt::speed)
        .Field("invertRotation", &SmoothLookAt::invertRotation)
        .Field("useLateUpdate", &SmoothLookAt::useLateUpdate);
}

void SmoothLookAt::Update() {
    // The flag is tested in both phases with opposite sense, so exactly one of them turns the
    // object in a frame.
    if (!useLateUpdate) Turn();
}

void SmoothLookAt::LateUpdate() {
    if (useLateUpdate) Turn();
}

void SmoothLookAt::Turn() {
    if (!target) return;
    Transform& self = GetTransform();
    Quaternion goal = engine::LookRotation(target->GetPosition() - self.GetPosition());
    // A half turn about the goal's own vertical puts the object's back to the target and leaves
    // its up axis as it was.
    if (invertRotation) goal = goal * engine::Euler(0.0f, 180.0f, 0.0f);
    // Speed 5 and a frame of 0.02 s cover a tenth of the remaining turn, so the motion slows as it
    // nears the goal.
    self.SetRotation(engine::Slerp(self.GetRotation(), goal, speed * Time::deltaTime));
}

void FixedScale::Describe(engine::TypeBuilder<FixedScale>& t) {
    t.Field("FixeScale", &FixedScale::FixeScale).Field("parent", &FixedScale::parent);
}

// With FixeScale 1 and a parent scale of (2, 4, 0) the local scale becomes 0.5 and 0.25 on the
// first two axes and the third is left alone. Only the assigned parent's local scale is read, so
// scaling further up the hierarchy is not cancelled.
void FixedScale::Update() {
    if (!parent) return;
    const Vector3 parentScale = parent->GetTransform().GetLocalScale();
    Vector3 scale = GetTransform().GetLocalScale();
    // A parent flattened to 0 on an axis has no inverse there; that axis keeps its last value.
    for (int axis = 0; axis < 3; ++axis)
        if (parentScale[axis] != 0.0f) scale[axis] = FixeScale / parentScale[axis];
    GetTransform().SetLocalScale(scale);
}

void FollowTarget::Describe(engine::TypeBuilder<FollowTarget>& t) {
    t.Field("target", &FollowTarget::target).Field("moveSpeed", &FollowTarget::moveSpeed);
}

void FollowTarget::Update() {
    if (!target) return;
    Transform& self = GetTransform();
    const Vector3 position = self.GetPosition();
    // With moveSpeed 1 and a frame of 0.02 s the object covers 2% of the gap; the clamp limits a
    // long frame to landing on the target.
    self.SetPosition(position + (target->GetPosition() - position) * Mathf::Clamp01(Time::deltaTime * moveSpeed));
}

void ForceTransformRotation::Describe(engine::TypeBuilder<ForceTransformRotation>& t) {
    t.Field("rotationOffset", &ForceTransformRotation::rotationOffset);
}

void ForceTransformRotation::Update() {
    // Rewritten every frame so that a turning parent cannot carry the object along.
    GetTransform().SetRotation(engine::Euler(rotationOffset + Vector3(0.0f, 1.0f, 0.0f)));
}

void ForceYPosition::Describe(engine::TypeBuilder<ForceYPosition>& t) {
    t.Field("_worldYPos", &ForceYPosition::_worldYPos).Field("_supress", &ForceYPosition::_supress);
}

void ForceYPosition::LateUpdate() {
    if (_supress) return;
    Transform& t = GetTransform();
    const Vector3 p = t.GetPosition();
    // Reading the position this late keeps the x and z that Update scripts have just written and
    // replaces only the height.
    t.SetPosition(Vector3(p.x, _worldYPos, p.z));
}

void ARShadowProjector::Describe(engine::TypeBuilder<ARShadowProjector>& t) {
    t.Field("forcedWorldRotation", &ARShadowProjector::forcedWorldRotation)
        .Field("useLateUpdate", &ARShadowProjector::useLateUpdate);
}

void ARShadowProjector::Update() {
    if (!useLateUpdate) GetTransform().SetEulerAngles(forcedWorldRotation);
}

void ARShadowProjector::LateUpdate() {
    if (useLateUpdate) GetTransform().SetEulerAngles(forcedWorldRotation);
}

void PlayerFollow::Describe(engine::TypeBuilder<PlayerFollow>& t) {
    t.Field("lockHeight", &PlayerFollow::lockHeight)
        .Field("forceWorldUp", &PlayerFollow::forceWorldUp)
        .Field("offset", &PlayerFollow::offset);
}

// The player is looked up once, here; one that appears later is not picked up. The starting
// position is stored because lockHeight needs its height after Update has begun moving the object.
void PlayerFollow::Awake() {
    _thisTransform = &GetTransform();
    _initPos = GetTransform().GetPosition();
    const GameManager* game = GameManager::Instance();
    if (game && game->player)
        _playerTransform = &game->player->GetTransform();
    else
        Debug::LogError("PlayerFollow on '" + GetName() +
                        "' found no player: add a GameManager with its player to the scene. It stays where it is.");
}

void PlayerFollow::Update() {
    if (!_playerTransform || !_thisTransform) return;
    const Transform& player = *_playerTransform;
    Transform& self = *_thisTransform;
    Vector3 position = player.TransformPoint(offset);
    // The height has to be settled before the object is aimed, since LookAt works from the
    // position just written.
    if (lockHeight) position.y = _initPos.y;
    self.SetPosition(position);
    // "Nearly zero" as vector equality reads it: a squared length below 1e-10.
    const bool zeroOffset = glm::dot(offset, offset) < 9.99999944e-11f;
    // At zero offset the object sits on the player's own position, which gives no direction to
    // look along, so the player's rotation is copied instead.
    if (!zeroOffset)
        self.LookAt(player);
    else
        self.SetRotation(player.GetRotation());
    // Comes last because it trims the rotation written just above down to its local heading.
    if (forceWorldUp) self.SetLocalEulerAngles(Vector3(0.0f, self.GetLocalEulerAngles().y, 0.0f));
}
