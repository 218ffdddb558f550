/*
 * Scrolls a container of elements by changing its local position. Drags move it directly while
 * _processing is set; a swipe or release clears that flag and hands the container to a single
 * eased move kept in _coroutine. Targets can be held within minLimit and maxLimit and snapped to
 * an element. Update follows the motion, scaling elements by their distance from the centre,
 * recycling pooled ones from one end to the other, and drifting the container at constant speed in
 * animation mode. The original positions and the direction must be set before elements are laid
 * out, since both the layout and the limits are computed from them.
 */
#include "game/ui/menus/MenuSlider.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "game/input/InputManager.h"
#include "game/ui/menus/ObjectCopy.h"

namespace {
// Start value for Snap that any element beats.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

void MenuSlider::Describe(engine::TypeBuilder<MenuSlider>& t) {
    t.Field("kineticObject", &MenuSlider::kineticObject)
        .Field("minLimit", &MenuSlider::minLimit)
        .Field("maxLimit", &MenuSlider::maxLimit)
        .Field("extraMax", &MenuSlider::extraMax)
        .Field("extraMin", &MenuSlider::extraMin)
        .Field("speed", &MenuSlider::speed)
        .Field("desacelaration", &MenuSlider::desacelaration)
        .Field("isKinematic", &MenuSlider::isKinematic)
        .Field("isIndexed", &MenuSlider::isIndexed)
        .Field("isAnimation", &MenuSlider::isAnimation)
        .Field("isPooled", &MenuSlider::isPooled)
        .Field("animateCenter", &MenuSlider::animateCenter)
        .Field("isVertical", &MenuSlider::isVertical)
        .Field("isHorizontal", &MenuSlider::isHorizontal)
        .Field("invertX", &MenuSlider::invertX)
        .Field("invertY", &MenuSlider::invertY)
        .Field("elemSpacing", &MenuSlider::elemSpacing)
        .Field("indexes", &MenuSlider::indexes)
        .Field("centerScale", &MenuSlider::centerScale)
        .Field("notCenterScale", &MenuSlider::notCenterScale)
        .Field("scaleDistance", &MenuSlider::scaleDistance)
        .Field("poolElemsCount", &MenuSlider::poolElemsCount)
        .Field("maxVisiblePoolElements", &MenuSlider::maxVisiblePoolElements)
        .Field("isLoopable", &MenuSlider::isLoopable)
        .Field("reverseDirection", &MenuSlider::reverseDirection)
        .Field("borderSpacing", &MenuSlider::borderSpacing);
    t.Method("StopProcessing", &MenuSlider::StopProcessing)
        .Method("StartProcessing", &MenuSlider::StartProcessing)
        .Method("AlignSliderItems", &MenuSlider::AlignSliderItems)
        .Method("ForceUpdate", &MenuSlider::ForceUpdate);
}

// Without a container the position reads as zero and SetPosition does nothing.
Vector3 MenuSlider::Position() const { return kineticObject ? kineticObject->GetLocalPosition() : Vector3(0.0f); }

void MenuSlider::SetPosition(const Vector3& position) {
    if (kineticObject) kineticObject->SetLocalPosition(position);
}

// Both axes are tested, even on a slider that moves along one; a position exactly on a limit is
// inside.
bool MenuSlider::OutsideLimits(const Vector3& p) const {
    return p.x < minLimit.x || p.x > maxLimit.x || p.y < minLimit.y || p.y > maxLimit.y;
}

void MenuSlider::Awake() {
    _processing = false;
    if (animateCenter) CenterAnimation();
    // Positions given through SetOriginalPositions before this hook win over those found in the
    // scene.
    if (!_originalPositionsSet) {
        _originalSliderPos = Position();
        if (!indexes.empty() && indexes.front()) _originalElemPos = indexes.front()->GetTransform().GetLocalPosition();
    }
    // Must precede the layout below, which multiplies the spacing by this direction. Pooled
    // sliders are laid out by GeneratePoolItems instead.
    _sliderDirection = isVertical ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
    if (reverseDirection) _sliderDirection = -_sliderDirection;
    if (!isPooled) AlignSliderItems();
}

void MenuSlider::OnEnable() {
    _subs.Add(InputManager::EventMove, this, &MenuSlider::HandleEventMove);
    _subs.Add(InputManager::EventSwipe, this, &MenuSlider::HandleEventSwipe);
    _subs.Add(InputManager::EventRelease, this, &MenuSlider::HandleEventRelease);
}

void MenuSlider::OnDisable() { _subs.Clear(); }

void MenuSlider::SetOriginalPositions(const Vector3& sliderPos, const Vector3& elemPos) {
    _originalSliderPos = sliderPos;
    _originalElemPos = elemPos;
    _originalPositionsSet = true;
}

void MenuSlider::StopMove() {
    StopRoutine(_coroutine);
    _coroutine = RoutineHandle();
}

// Stopping the earlier move first keeps two routines from writing the container's position in
// turn.
void MenuSlider::StartMove(Routine move) {
    StopMove();
    _coroutine = StartRoutine(std::move(move));
}

void MenuSlider::StopProcessing() {
    _processing = false;
    StopMove();
}

// Limits bound the container, which moves against the elements. With spacing 200 and
// poolElemsCount 5 the length is 800, so a positive direction gives a minLimit of -800, where the
// fifth element reaches the start. A negative direction sets maxLimit instead. poolElemsCount
// gives the length for sliders that are not pooled as well, and the comparison with 0 keeps a
// count of 0 from moving the limit past the start. The container then returns to its original
// position.
void MenuSlider::ApplyLimitsRule() {
    const int a = Axis();
    const float length = elemSpacing * static_cast<float>(poolElemsCount - 1);
    if (_sliderDirection[a] > 0.0f)
        minLimit[a] = std::min(0.0f, -length);
    else
        maxLimit[a] = std::max(0.0f, length - _originalElemPos[a]);
    SetPosition(_originalSliderPos);
}

void MenuSlider::AlignSliderItems() {
    if (isPooled || (isIndexed && (indexes.empty() || !indexes.front()))) {
        Debug::LogError("Is pooled or no indexes detected");
        return;
    }
    // An empty entry still uses up its slot: with spacing 200, the element at index 2 sits 400
    // from the first whether or not index 1 is filled.
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i])
            indexes[i]->GetTransform().SetLocalPosition(_originalElemPos +
                                                        _sliderDirection * elemSpacing * static_cast<float>(i));
    ApplyLimitsRule();
}

void MenuSlider::GeneratePoolItems(int count, int extraStartPos) {
    if (!isPooled) return;
    // Still zero when this is called before Awake, which would put every element on the same spot.
    if (_sliderDirection == Vector3(0.0f)) {
        _sliderDirection = isVertical ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
        if (reverseDirection) _sliderDirection = -_sliderDirection;
    }
    if (count > poolElemsCount) {
        count = poolElemsCount;
        Debug::LogWarning("Pool items count is " + std::to_string(poolElemsCount) + " max");
    }
    if (indexes.empty() || !indexes.front()) {
        Debug::LogError("Poolable items need at least one element to be cloned");
        return;
    }
    // Existing elements are reused, and clones of the first are added until there are count of
    // them. They share its parent, so the local positions below are all in one space.
    for (int j = 0; j < count; ++j) {
        GameObject* elem = j < static_cast<int>(indexes.size()) ? indexes[static_cast<size_t>(j)].Get() : nullptr;
        if (j >= static_cast<int>(indexes.size())) {
            GameObject& first = *indexes.front();
            elem = Menus::CopyObject(first, first.GetTransform().GetParent());
            // The position is replaced just below; the rotation is what stays.
            elem->GetTransform().SetPositionAndRotation(first.GetTransform().GetPosition(),
                                                        first.GetTransform().GetRotation());
            indexes.emplace_back(elem);
        }
        if (elem)
            elem->GetTransform().SetLocalPosition(_originalElemPos + _sliderDirection * elemSpacing *
                                                                         static_cast<float>(extraStartPos + j));
    }
    // The max keeps a negative sum from becoming a huge index in the unsigned cast: count 3 with
    // extraStartPos -5 starts at 0.
    for (size_t i = static_cast<size_t>(std::max(0, count + extraStartPos)); i < indexes.size(); ++i)
        if (indexes[i]) indexes[i]->SetActive(false);
    ApplyLimitsRule();
}

void MenuSlider::HandleEventMove(const MoveData& data) {
    if (!_processing) return;
    // A drag takes over from an eased move that is still running.
    StopMove();
    const Vector3 p = Position();
    // Past a limit a drag moves the container a quarter as far, so 40 units become 10. The test
    // uses the position before this step, so the step that crosses the limit still counts in full.
    const float rubberX = !isLoopable && (p.x < minLimit.x || p.x > maxLimit.x) ? 4.0f : 1.0f;
    const float rubberY = !isLoopable && (p.y < minLimit.y || p.y > maxLimit.y) ? 4.0f : 1.0f;
    float dx = data.CurrentPos().x - data.PreviousPos().x;
    float dy = data.CurrentPos().y - data.PreviousPos().y;
    if (invertX) dx = -dx;
    if (invertY) dy = -dy;
    float x = isVertical ? p.x : p.x + dx / rubberX;
    // The extra margins are hard stops beyond the limits: maxLimit 0 with extraMax 50 or -50 stops
    // at 50. A margin of 0 sets no stop, leaving just the slower drag.
    if (extraMax.x != 0.0f && !isLoopable && x > maxLimit.x + std::abs(extraMax.x))
        x = maxLimit.x + std::abs(extraMax.x);
    if (extraMin.x != 0.0f && !isLoopable && x < minLimit.x - std::abs(extraMin.x))
        x = minLimit.x - std::abs(extraMin.x);
    float y = isHorizontal ? p.y : p.y + dy / rubberY;
    if (extraMax.y != 0.0f && !isLoopable && y > maxLimit.y + std::abs(extraMax.y))
        y = maxLimit.y + std::abs(extraMax.y);
    if (extraMin.y != 0.0f && !isLoopable && y < minLimit.y - std::abs(extraMin.y))
        y = minLimit.y - std::abs(extraMin.y);
    SetPosition(Vector3(x, y, p.z));
}

// Works per axis and returns the container position that brings the chosen element to the origin,
// the negative of the element's own position. With elements at 0, 200 and 400, a target of -230 is
// mirrored to 230, the nearest element is 200, and the result is -200. `best` is the value an
// element has to beat: infinity lets the nearest one win, while passing the target itself demands
// a distance below twice the target's size.
Vector2 MenuSlider::Snap(Vector2 target, Vector2 best, bool clampToLimits) const {
    const Vector2 start = best;
    for (const Ref<GameObject>& elem : indexes) {
        if (!elem) continue;
        const Vector3 e = elem->GetTransform().GetLocalPosition();
        if (std::abs(-target.x - e.x) < std::abs(-target.x - best.x)) best.x = e.x;
        if (std::abs(-target.y - e.y) < std::abs(-target.y - best.y)) best.y = e.y;
    }
    // An axis on which no element came nearer keeps the target: mirroring the start value would send the
    // container to a spot that is no element's.
    const bool wonX = best.x != start.x || start.x == kInfinity;
    const bool wonY = best.y != start.y || start.y == kInfinity;
    // With no elements, an infinite start value is still infinite here, and the finite test leaves
    // the target alone. Clamping applies one limit, chosen by the direction: with maxLimit 0 and
    // no reversal, an element at -200 would give 200 and is held at 0.
    if (!isVertical && wonX && std::isfinite(best.x))
        target.x = !clampToLimits     ? -best.x
                   : reverseDirection ? std::max(-best.x, minLimit.x)
                                      : std::min(-best.x, maxLimit.x);
    if (!isHorizontal && wonY && std::isfinite(best.y))
        target.y = !clampToLimits     ? -best.y
                   : reverseDirection ? std::max(-best.y, minLimit.y)
                                      : std::min(-best.y, maxLimit.y);
    return target;
}

void MenuSlider::HandleEventSwipe(const SwipeData& data) {
    if (!_processing || !data.OnRelease()) return;
    const Vector3 p = Position();
    if (!isLoopable && OutsideLimits(p)) return; // the release settles it
    const EDIRECTION direction = data.Direction();
    if (isHorizontal && direction != EDIRECTION::RIGHT && direction != EDIRECTION::LEFT) return;
    if (isVertical && direction != EDIRECTION::UP && direction != EDIRECTION::DOWN) return;
    // Cleared so that a release event arriving after this one returns at once and does not replace
    // the throw with its own move.
    _processing = false;
    StopMove();

    float v = data.Speed();
    // On a locked axis only the movement along it counts: 300 units in 0.25 seconds give 1200,
    // whatever the sideways drift.
    if (isVertical) v = std::abs(data.Distance().y / data.DeltaTime());
    if (isHorizontal) v = std::abs(data.Distance().x / data.DeltaTime());
    const float capped = std::min(v, _SPEED_CAP);
    // Faster swipes run longer as well as farther: a capped speed of 50 gives 1.5 seconds, and
    // with desacelaration 0.5 a throw of 100 units.
    float duration = Mathf::Lerp(0.0f, 3.0f, capped / 100.0f);
    const float throwDistance = capped / desacelaration;
    const Vector2 distance = data.Distance();
    const float length = std::sqrt(distance.x * distance.x + distance.y * distance.y);
    // Splits the throw along the swipe's direction: a distance of (3, 4) and a throw of 100 give
    // (60, 80). A swipe of no length would divide by zero, so it throws nowhere.
    const Vector2 along = length > 0.0f ? distance / length * throwDistance : Vector2(0.0f);

    Vector2 target(p.x, p.y);
    bool move = false;
    EEASE_TYPE ease = EEASE_TYPE::EASE_OUT_CUBIC;
    if (isKinematic) {
        if (!isVertical) target.x += invertX ? -along.x : along.x;
        if (!isHorizontal) target.y += invertY ? -along.y : along.y;
        move = true;
        // A throw that would leave the limits ends on them in half the time: with minLimit -800, a
        // target of -950 becomes -800 and 1.5 seconds become 0.75.
        if (!isLoopable && OutsideLimits(Vector3(target, 0.0f))) {
            target.x = std::clamp(target.x, minLimit.x, maxLimit.x);
            target.y = std::clamp(target.y, minLimit.y, maxLimit.y);
            duration *= 0.5f;
            ease = EEASE_TYPE::EASE_OUT_BACK;
        }
    }
    if (isIndexed) {
        // Without a throw the target is still the current position, and starting from infinity
        // picks the element nearest to it.
        const Vector2 best = isKinematic ? target : Vector2(kInfinity);
        target = Snap(target, best, true);
        ease = EEASE_TYPE::EASE_OUT_BACK;
        move = true;
    }
    // With neither isKinematic nor isIndexed set, the container stays where the drag left it.
    if (move) StartMove(MoveCoroutine(target, duration, ease));
}

void MenuSlider::HandleEventRelease(const ReleaseData&) {
    if (!_processing) return;
    _processing = false;
    StopMove();
    const Vector3 p = Position();
    Vector2 target(p.x, p.y);
    // The x branches clamp y too, since both axes can be outside at once; the y branches are
    // reached only when x is already within its limits.
    if (!isLoopable) {
        if (p.x < minLimit.x)
            target = Vector2(minLimit.x, std::clamp(p.y, minLimit.y, maxLimit.y));
        else if (p.x > maxLimit.x)
            target = Vector2(maxLimit.x, std::clamp(p.y, minLimit.y, maxLimit.y));
        else if (p.y < minLimit.y)
            target = Vector2(p.x, minLimit.y);
        else if (p.y > maxLimit.y)
            target = Vector2(p.x, maxLimit.y);
    }
    if (isIndexed) target = Snap(target, target, false);
    StartMove(MoveCoroutine(target, 1.0f, EEASE_TYPE::EASE_OUT_EXPO));
}

// Each step computes the position from the start and the elapsed time, so frame length does not
// add up to an error. A totalTime of 0 skips the loop, and with it the division, and jumps
// straight to the target.
Routine MenuSlider::MoveCoroutine(Vector2 moveTo, float totalTime, EEASE_TYPE easetype) {
    const Vector3 start = Position();
    float t = 0.0f;
    while (t < totalTime) {
        co_await NextFrame();
        t += Time::deltaTime;
        SetPosition(Vector3(SystemManager::EaseMethod(easetype, start.x, moveTo.x, t / totalTime),
                            SystemManager::EaseMethod(easetype, start.y, moveTo.y, t / totalTime), start.z));
    }
    // The last step can overshoot totalTime, so the exact target is written before the next frame.
    SetPosition(Vector3(moveTo.x, moveTo.y, start.z));
    _coroutine = RoutineHandle();
}

Routine MenuSlider::MoveCoroutine(Vector2 moveTo, EEASE_TYPE easetype, bool forceUpdateOnEnd) {
    const Vector3 p = Position();
    // Duration follows from the distance and the slower axis speed: 600 units with speed (300, 0)
    // take 2 seconds. A zero component adds no time, and with both at zero the container jumps.
    const float distance = std::sqrt((moveTo.x - p.x) * (moveTo.x - p.x) + (moveTo.y - p.y) * (moveTo.y - p.y));
    const float tx = speed.x != 0.0f ? distance / speed.x : 0.0f;
    const float ty = speed.y != 0.0f ? distance / speed.y : 0.0f;
    co_await MoveCoroutine(moveTo, std::max(tx, ty), easetype);
    // The inner move has finished by now, so this flag is what asks Update for one more scaling
    // and recycling pass at the final position.
    _forceUpdate = forceUpdateOnEnd;
}

void MenuSlider::MoveToElement(GameObject* elem) {
    if (!isIndexed || isAnimation) return;
    Vector2 target(0.0f);
    for (const Ref<GameObject>& entry : indexes)
        if (entry && entry.Get() == elem) {
            // Mirrored as in Snap, but the limits are not applied.
            const Vector3 e = entry->GetTransform().GetLocalPosition();
            target = Vector2(-e.x, -e.y);
        }
    StartMove(MoveCoroutine(target, EEASE_TYPE::EASE_OUT_EXPO, true));
}

// Scale depends on the distance from world position 0 along the slider's axis. With centerScale
// 1.2, notCenterScale 0.8 and scaleDistance 100, an element at 0 gets 1.2, one at 50 gets 1.0, and
// one at 100 or beyond gets 0.8.
void MenuSlider::CenterAnimation() {
    const int a = Axis();
    for (const Ref<GameObject>& elem : indexes) {
        if (!elem) continue;
        const float p = elem->GetTransform().GetPosition()[a];
        const float scale = p < -scaleDistance || p > scaleDistance
                                ? notCenterScale
                                : centerScale + (notCenterScale - centerScale) * std::abs(p) / scaleDistance;
        elem->GetTransform().SetLocalScale(Vector3(scale));
    }
}

void MenuSlider::Update() {
    // Scaling and recycling are skipped while the container rests. A pooled animation has no move
    // routine to signal its drift, so it runs them each frame.
    if (_processing || IsMoving() || _forceUpdate || (isAnimation && isPooled)) {
        if (animateCenter) CenterAnimation();
        if (isPooled) RecyclingLoop();
        _forceUpdate = false;
        // A held slider does not drift; the animation below resumes once processing ends.
        if (_processing) return;
    }
    if (!isAnimation) return;
    Vector3 p = Position();
    const float dt = Time::deltaTime;
    if (!isVertical) p.x += speed.x * dt;
    if (!isHorizontal) p.y += speed.y * dt;
    if (!isLoopable) {
        p.x = std::min(std::max(p.x, minLimit.x), maxLimit.x);
        p.y = std::min(std::max(p.y, minLimit.y), maxLimit.y);
    }
    SetPosition(p);
}

// Moves elements from one end of the list to the other as the container scrolls, so a few objects
// can stand for a long row. The list stays in slot order, which means that an element's index
// changes and does not identify the item it displays.
void MenuSlider::RecyclingLoop() {
    // The spacing is a divisor below, and both end elements are read without further checks.
    if (indexes.empty() || !indexes.front() || !indexes.back() || elemSpacing == 0.0f) return;
    const int a = Axis();
    const float s = elemSpacing, b = borderSpacing, dir = _sliderDirection[a];
    // With spacing 200 and maxVisiblePoolElements 5, elements at 0 to 800 send the first one to
    // 1000, the next free slot.
    const Vector3 shift = _sliderDirection * s * static_cast<float>(maxVisiblePoolElements);
    for (int passes = 0;;) {
        const float first = indexes.front()->GetTransform().GetLocalPosition()[a];
        const float last = indexes.back()->GetTransform().GetLocalPosition()[a];
        // f is the slot of the first element and p the scroll in slots, less one. With spacing
        // 200, no border, origins at 0 and the container at -450, p is 1.25 and f is 0, so the
        // first element moves to the far end. f then becomes 1, neither test holds, and the loop
        // ends.
        const float f = static_cast<float>(Mathf::RoundToInt((first + b - _originalElemPos[a]) / s));
        const float p = (reverseDirection ? 1.0f : -1.0f) - (Position()[a] - _originalSliderPos[a]) / s;
        const float lim = reverseDirection ? -maxLimit[a] : minLimit[a];
        // True while the last element is short of the row's end: minLimit -1800 and a last element
        // at 800 leave 1000 to go. The small margin absorbs rounding.
        const bool more = lim + last * dir < -0.001f;
        bool forward, backward;
        if (!reverseDirection) {
            forward = p > f + 1.0f && (isLoopable || more);
            // Without looping, elements go back only while the first one is past slot 0, so
            // nothing is placed before the start of the row.
            backward = p < f && (isLoopable || (f >= 1.0f && p > b));
        } else {
            forward = p < f - 1.0f && (isLoopable || more);
            backward = p > f && (isLoopable || (f < 0.0f && p < b - s));
        }
        if (forward) {
            // Copied before the erase, which would invalidate a reference into the list.
            Ref<GameObject> elem = indexes.front();
            indexes.erase(indexes.begin());
            indexes.push_back(elem);
            elem->GetTransform().SetLocalPosition(elem->GetTransform().GetLocalPosition() + shift);
            // Raised after the list and position are updated, so listeners find the element in its
            // new slot.
            if (EventNewPoolElemRight.HasListeners()) EventNewPoolElemRight.Raise(elem.Get());
        } else if (backward) {
            Ref<GameObject> elem = indexes.back();
            indexes.pop_back();
            indexes.insert(indexes.begin(), elem);
            elem->GetTransform().SetLocalPosition(elem->GetTransform().GetLocalPosition() - shift);
            if (EventNewPoolElemLeft.HasListeners()) EventNewPoolElemLeft.Raise(elem.Get());
        }
        // Each pass moves at most one element, so a big jump needs several. With poolElemsCount
        // 10, the eleventh pass logs and gives up until the next call.
        if (++passes > poolElemsCount) {
            Debug::LogError("Infinite loop on slider...");
            return;
        }
        if (!forward && !backward) return;
    }
}
