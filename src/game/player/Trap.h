#pragma once
// The capture trap: thrown from the hand by an upward swipe, it lands on the floor, opens and arms its suction
// sensor; a staggered ghost whose weak point hangs inside it for the hold time is pulled in, absorbed and killed,
// and the trap flies back to the hand. A downward swipe (or the lasso's release) calls a placed trap back.
// CurvedLineRenderer draws the throw arc from the hand to the landing mark.
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Animator;
class Collider;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
} // namespace engine
namespace NauroAR::Utilities {
class ARSmoothFollow;
}
class AudioCaller;
class Enemy;
class SwipeData;

class CurvedLineRenderer : public engine::Component {
    NAURO_TYPE(CurvedLineRenderer, engine::Component)
public:
    Ref<Transform> startingPoint;
    Ref<Transform> middlePoint;
    Ref<Transform> endingPoint; // carries a follower switched with this component
    Ref<engine::LineRenderer> linerenderer;
    int vertexCount = 12; // steps per unit of the curve parameter; at least 1
    float curveIntensity = 2.0f;
    bool updateMiddlePoint = false;

    static void Describe(engine::TypeBuilder<CurvedLineRenderer>& t);

    // The point of the quadratic curve at `ratio` (clamped to 0..1).
    Vector3 GetPointAlongCurve(float ratio) const;
    Vector3 LastPoint() const { return _curve; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetEndFollowEnabled(bool enabled);

    Vector3 _curve{0.0f};
    float _curveRatio = 0.0f;
    std::vector<Vector3> _points; // reused each frame
};

class Trap : public engine::Component {
    NAURO_TYPE(Trap, engine::Component)
public:
    static constexpr const char* _ANIM_PARAM_PLACED = "placed";
    static constexpr const char* _ANIM_PARAM_ACTIVATED = "activated";
    static constexpr const char* _ANIM_PARAM_GHOST_TRAPPED = "ghostTrapped";
    static constexpr const char* _ANIM_PARAM_TRAP_RECOIL = "IsRecoil";
    // A throw that has touched no floor after this many seconds of game time comes back to the hand.
    static constexpr float _MAX_FLIGHT_TIME = 4.0f;

    static inline Event<> EventTrapPlaced;
    static inline Event<> EventTrapReturned;
    static inline Event<Enemy*> EventGhostBeingTrapped;
    static inline Event<Enemy*> EventGhostTrapped;

    Ref<GameObject> trapAimEndTarget;
    Ref<Transform> trapLandingMark;
    Ref<CurvedLineRenderer> curvedLineRenderer;
    int layer = 0; // mask of what the aim ray hits
    std::string groundLayerName = "FloorPlane";
    Vector3 viewPortToRay{0.5f, 0.4f, 0.0f};
    Ref<GameObject> suctionSensor;
    float timeGhostWillFloatAboveTrapBeforeTrapping = 3.0f;
    float trapThrowForceMultiplier = 200.0f;
    float trapThrowUpDirection = 0.5f;
    Ref<GameObject> trapCone;
    Ref<engine::MeshRenderer> trapMainRenderer;
    Ref<engine::ParticleSystem> trapSmokeFx;
    Ref<AudioCaller> audioCaller;
    bool showGhostTrappingLogs = false;

    static void Describe(engine::TypeBuilder<Trap>& t);

    void Show();
    void Hide();
    void Disable();
    void ReturnTrap();
    void ReturnTrapInstant();
    bool CanPlaceTrap() const;
    bool CanReturnTrap() const;
    void SetCurvedThrowLineEnabled(bool value);
    void ShowCurvedThrowLine() { SetCurvedThrowLineEnabled(true); }
    void ShowShadow();
    void HideShadow();
    void SetTrapSmokeFx(Color color);
    // Animation event at the end of the capture animation.
    void TrapCaptureEnded() { _trapCaptureEnded = true; }

    void PlayAudio_Equipped();
    void PlayAudio_LandedOnFloor();
    void PlayAudio_Returned();
    void PlayAudio_OpenLid();
    void PlayAudio_TrappingGhost();
    void PlayAudio_TrappedGhostSmoke();
    void PlayAudio_Sucking();

    bool TrapPlaced() const { return _trapPlaced; }
    bool GhostTrapped() const { return _ghostTrapped; }
    // From the start of the pull until the next return.
    bool AnimatingEnemyTrapped() const { return _animatingEnemyTrapped; }
    bool TrapThrown() const { return _trapThrown; }
    bool IsCapturing() const { return _trapGhostRoutine.IsRunning(); }
    bool IsReturning() const { return _returnTrapRoutine.IsRunning(); }
    bool IsFlying() const { return _throwTrapRoutine.IsRunning(); }
    Vector3 TrapFollowRefInitLocalPos() const { return _trapFollowRefInitLocalPos; }

    void HandleSwipe(const SwipeData& swipe);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Prepare();
    void PlayClip(int index);
    void StopBody();
    // Back to the hand at once after a deactivation left the trap out (flying, placed or capturing).
    void ResetToHand();
    Enemy* WeakPointEnemy(engine::Collider& other) const;
    Routine AimRoutine();
    Routine ThrowTrapRoutine();
    Routine TrapGhostRoutine(Ref<Enemy> enemy);
    // The ghost went away between the start of the pull and its kill: no capture, the trap returns to the hand.
    Routine CaptureLost();
    // `fromCapture`: the capture routine runs it inline and switches the trap off itself afterwards, so the
    // capture's last steps are not cut short.
    Routine ReturnTrapRoutine(bool fromCapture);

    Ref<NauroAR::Utilities::ARSmoothFollow> _smoothFollow;
    bool _trapThrown = false;
    Ref<engine::Animator> _animator;
    RoutineHandle _trapGhostRoutine;
    RoutineHandle _throwTrapRoutine;
    RoutineHandle _returnTrapRoutine;
    RoutineHandle _aimRoutine;
    bool _animatingEnemyTrapped = false;
    Ref<engine::Rigidbody> _rb;
    int _groundLayerInt = -1;
    bool _trapHitTheGround = false;
    bool _trapCaptureEnded = false;
    Vector3 _trapFollowRefInitLocalPos{0.254f, -0.366f, 0.686f};
    Ref<Transform> _trapFollowRef;
    float _initFollowSpeed = 7.0f;
    bool _prepared = false;
    bool _trapPlaced = false;
    bool _ghostTrapped = false;
    Subscriptions _swipeSubs{this};
};
