#pragma once
// A drag-and-swipe slider for menu screens: the finger drags a container (the kinetic object) whose children
// are the elements, a swipe throws it, and on release it settles back inside its limits, optionally onto the
// nearest element. It can scroll by itself, scale elements by their distance from the centre line and recycle
// a small pool of element objects for a long (or endless) list. What starts a drag (StartProcessing) is left
// to the content or a derived component.
#include <vector>

#include "game/Prelude.h"
#include "game/framework/SystemManager.h"

class MoveData;
class ReleaseData;
class SwipeData;

class MenuSlider : public engine::Component {
    NAURO_TYPE(MenuSlider, engine::Component)
public:
    // An element recycled from the end of the list to its front, and from the front to its end.
    engine::Event<GameObject*> EventNewPoolElemLeft;
    engine::Event<GameObject*> EventNewPoolElemRight;

    static constexpr float _SPEED_CAP = 100.0f;

    Ref<engine::Transform> kineticObject;
    // Limits and positions are local positions of the container in its parent's units.
    Vector2 minLimit{0.0f}, maxLimit{0.0f};
    Vector2 extraMax{0.0f}, extraMin{0.0f}; // how far a drag may pass the limits; 0: no hard stop
    Vector2 speed{15.0f, 15.0f};            // self-scroll units per second, and the speed-based move's
    float desacelaration = 4.0f;
    bool isKinematic = false;
    bool isIndexed = false;
    bool isAnimation = false;
    bool isPooled = false;
    bool animateCenter = false;
    bool isVertical = false;
    bool isHorizontal = false;
    bool invertX = false, invertY = false;
    float elemSpacing = 0.0f;
    std::vector<Ref<GameObject>> indexes;
    float centerScale = 1.05f;
    float notCenterScale = 0.85f;
    float scaleDistance = 1.5f; // world units along the axis
    int poolElemsCount = 0;
    int maxVisiblePoolElements = 0;
    bool isLoopable = false;
    bool reverseDirection = false;
    float borderSpacing = 0.0f;

    static void Describe(engine::TypeBuilder<MenuSlider>& t);

    void SetOriginalPositions(const Vector3& sliderPos, const Vector3& elemPos);
    void StopProcessing();
    void GeneratePoolItems(int count, int extraStartPos);
    void AlignSliderItems();
    void ForceUpdate() { _forceUpdate = true; }
    void StartProcessing() { _processing = true; }

    bool IsProcessing() const { return _processing; }
    bool IsMoving() const { return _coroutine.IsRunning(); }

protected:
    void Awake() override;
    void Start() override {}
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    virtual void CenterAnimation();

    // The timed move: eases the container to `moveTo` over `totalTime` seconds of game time.
    Routine MoveCoroutine(Vector2 moveTo, float totalTime, EEASE_TYPE easetype);
    // The speed-based move: as long as `speed` needs for the distance.
    Routine MoveCoroutine(Vector2 moveTo, EEASE_TYPE easetype, bool forceUpdateOnEnd);

    bool _processing = false;

private:
    int Axis() const { return isVertical ? 1 : 0; }
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    bool OutsideLimits(const Vector3& position) const;
    void ApplyLimitsRule();
    void StopMove();
    void StartMove(Routine move);
    // The nearest element to the mirrored target on each axis; an axis no element wins keeps `target`.
    Vector2 Snap(Vector2 target, Vector2 best, bool clampToLimits) const;
    void MoveToElement(GameObject* elem);
    void RecyclingLoop();
    void HandleEventMove(const MoveData& data);
    void HandleEventSwipe(const SwipeData& data);
    void HandleEventRelease(const ReleaseData& data);

    RoutineHandle _coroutine;
    Vector3 _originalSliderPos{0.0f};
    Vector3 _originalElemPos{0.0f};
    bool _originalPositionsSet = false;
    bool _forceUpdate = false;
    Vector3 _sliderDirection{0.0f};
    Subscriptions _subs{this};
};
