#pragma once
// Followers that glide an object after a target: SmoothFollow moves late in the frame; ARSmoothFollow places
// the object just before the main camera renders, so it sits on the latest tracked pose (hand tools, lassoed
// ghosts).
#include "game/Prelude.h"

namespace engine {
class Camera;
}

namespace NauroAR::Utilities {

// Whether the position offset is taken in world axes or in the target's own axes.
enum class FollowSpace { World = 0, Self = 1 };

class SmoothFollow : public engine::Component {
    NAURO_TYPE(SmoothFollow, engine::Component)
public:
    Ref<Transform> target;
    FollowSpace space = FollowSpace::Self;
    bool followPosition = true;
    bool setInitialPosition = true;
    bool smoothPosition = true;
    float followSpeed = 7.0f; // share of the gap closed per second
    Vector3 positionOffset{0.0f};
    bool followRotation = true;
    bool smoothRotation = true;
    float orientSpeed = 0.0f; // share of the turn done per second
    Quaternion rotationOffset{1.0f, 0.0f, 0.0f, 0.0f};

    static void Describe(engine::TypeBuilder<SmoothFollow>& t);

    // Where the object should be: the target's position plus the offset. Always gives a destination.
    virtual bool CalculateNexPosition(Vector3& destination) const;
    // Moves towards `destination` (a step of followSpeed x frame time when smoothing, else at once).
    virtual void Move(const Vector3& destination);
    // Turns towards the target's rotation times rotationOffset.
    virtual void Rotate();

protected:
    void Start() override;
    void LateUpdate() override;
};

class ARSmoothFollow : public SmoothFollow {
    NAURO_TYPE(ARSmoothFollow, SmoothFollow)
public:
    void Move(const Vector3& destination) override;
    void Rotate() override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void HandlePreRender(engine::Camera& camera);

    Subscriptions _subs{this};
};

} // namespace NauroAR::Utilities
