/*
 * Moves and turns an object after its target. The base class does both late in the frame: it works
 * out a destination, hands it to the virtual Move, then calls the virtual Rotate, and each of them
 * either jumps to its goal or closes a frame-time share of the gap. ARSmoothFollow splits the two,
 * keeping the rotation in LateUpdate and taking the position from the main camera's pre-render
 * event, through the same base Move.
 */
#include "game/player/utilities/SmoothFollow.h"

#include "engine/render/Camera.h"

namespace NauroAR::Utilities {

void SmoothFollow::Describe(engine::TypeBuilder<SmoothFollow>& t) {
    t.Field("target", &SmoothFollow::target)
        .Field("space", &SmoothFollow::space)
        .Field("followPosition", &SmoothFollow::followPosition)
        .Field("setInitialPosition", &SmoothFollow::setInitialPosition)
        .Field("smoothPosition", &SmoothFollow::smoothPosition)
        .Field("followSpeed", &SmoothFollow::followSpeed)
        .Field("positionOffset", &SmoothFollow::positionOffset)
        .Field("followRotation", &SmoothFollow::followRotation)
        .Field("smoothRotation", &SmoothFollow::smoothRotation)
        .Field("orientSpeed", &SmoothFollow::orientSpeed)
        .Field("rotationOffset", &SmoothFollow::rotationOffset);
}

// Snaps to the destination even when followPosition is off; without this a smoothed follower would
// start by gliding in from wherever it was placed.
void SmoothFollow::Start() {
    if (!setInitialPosition || !target) return;
    Vector3 destination;
    if (CalculateNexPosition(destination)) GetTransform().SetPosition(destination);
}

void SmoothFollow::LateUpdate() {
    if (!target) return;
    Vector3 destination;
    if (!CalculateNexPosition(destination)) return;
    if (followPosition) Move(destination);
    if (followRotation) Rotate();
}

bool SmoothFollow::CalculateNexPosition(Vector3& destination) const {
    const Transform& t = *target;
    // In the target's axes the offset also takes the target's scale, as a point of the target would.
    const Vector3 offset = space == FollowSpace::Self ? t.TransformVector(positionOffset) : positionOffset;
    destination = t.GetPosition() + offset;
    return true;
}

void SmoothFollow::Move(const Vector3& destination) {
    Transform& self = GetTransform();
    if (smoothPosition) {
        const Vector3 position = self.GetPosition();
        // With followSpeed 7 and a frame of 0.02 s the step is 0.14 of the remaining gap; the
        // clamp keeps a long frame from overshooting the destination.
        self.SetPosition(position + (destination - position) * Mathf::Clamp01(followSpeed * Time::deltaTime));
    } else {
        self.SetPosition(destination);
    }
}

void SmoothFollow::Rotate() {
    if (!target) return;
    Transform& self = GetTransform();
    // Multiplying on the right applies the offset in the target's own axes, so it turns with the
    // target.
    const Quaternion goal = target->GetRotation() * rotationOffset;
    if (smoothRotation)
        self.SetRotation(engine::Lerp(self.GetRotation(), goal, Mathf::Clamp01(orientSpeed * Time::deltaTime)));
    else
        self.SetRotation(goal);
}

void ARSmoothFollow::OnEnable() { _subs.Add(engine::Camera::EventPreRender, this, &ARSmoothFollow::HandlePreRender); }

void ARSmoothFollow::HandlePreRender(engine::Camera& camera) {
    // Once per frame: only the main camera's render places the object.
    if (&camera != engine::Camera::Main() || !target) return;
    // The target's bare position is the goal on this path: positionOffset, space and
    // followPosition play no part in it.
    Move(target->GetPosition());
}

void ARSmoothFollow::LateUpdate() {
    if (target && followRotation) Rotate();
}

void ARSmoothFollow::Move(const Vector3& destination) { SmoothFollow::Move(destination); }

void ARSmoothFollow::Rotate() { SmoothFollow::Rotate(); }

} // namespace NauroAR::Utilities
