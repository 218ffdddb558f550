/*
 * Expands gestures into a queue of per-frame steps and plays one queued frame per Poll. Pointer,
 * key and camera steps are placed by separate cursors, counted from the front of the queue, so a
 * swipe and a key press queued in a row play at the same time; Wait brings the cursors level. Poll
 * folds the front frame's steps into lasting finger, button, key and pose state and reports that
 * state, so what is held stays held after the queue runs out.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/math/Rotation.h"

namespace engine {

// Grows the queue up to the requested frame. With a cursor at 3, offset 2 means index 5, so the
// queue gets at least six frames. Placing a step does not move the cursor; the caller advances it
// once the whole gesture is in.
ScriptedInput::Frame& ScriptedInput::At(Track track, int offset) {
    const size_t index = static_cast<size_t>(_cursor[track] + offset);
    while (_frames.size() <= index)
        _frames.emplace_back();
    return _frames[index];
}

ScriptedInput& ScriptedInput::Tap(Vector2 position, int holdFrames) {
    // At least one frame must separate Down and Up. In a shared frame the finger would be reported
    // as Ended without ever having been seen as Began. A hold of 3 puts Down at 0 and Up at 3, and
    // the next gesture starts at 4.
    holdFrames = std::max(1, holdFrames);
    At(kPointer, 0).touches.push_back({0, TouchStepKind::Down, position});
    At(kPointer, holdFrames).touches.push_back({0, TouchStepKind::Up, position});
    Advance(kPointer, holdFrames + 1);
    return *this;
}

ScriptedInput& ScriptedInput::Swipe(Vector2 from, Vector2 to, int moveFrames) { return Stroke({from, to}, moveFrames); }

// Three points with 2 frames per segment give Down at offset 0, moves at 1 to 4 and Up at 5, so
// the cursor advances by 6. Moves start at i = 1 because i = 0 would repeat the point already
// reached. A single point becomes a one-frame press, and an empty list queues nothing.
ScriptedInput& ScriptedInput::Stroke(const std::vector<Vector2>& points, int framesPerSegment) {
    if (points.empty()) return *this;
    framesPerSegment = std::max(1, framesPerSegment);
    int offset = 0;
    At(kPointer, offset++).touches.push_back({0, TouchStepKind::Down, points.front()});
    for (size_t s = 1; s < points.size(); ++s)
        for (int i = 1; i <= framesPerSegment; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(framesPerSegment);
            const Vector2 p = points[s - 1] + (points[s] - points[s - 1]) * t;
            At(kPointer, offset++).touches.push_back({0, TouchStepKind::Move, p});
        }
    At(kPointer, offset++).touches.push_back({0, TouchStepKind::Up, points.back()});
    Advance(kPointer, offset);
    return *this;
}

// Two fingers lie on a horizontal line, each half the distance from the center. From 100 to 200
// over 4 frames, frame 2 has t = 0.5 and distance 150, which puts the fingers 75 pixels left and
// right.
ScriptedInput& ScriptedInput::Pinch(Vector2 center, float fromDistance, float toDistance, int moveFrames) {
    moveFrames = std::max(1, moveFrames);
    auto fingerAt = [&](int finger, float distance) {
        const float half = distance * 0.5f;
        return center + Vector2(finger == 0 ? -half : half, 0.0f);
    };
    for (int f = 0; f < 2; ++f)
        At(kPointer, 0).touches.push_back({f, TouchStepKind::Down, fingerAt(f, fromDistance)});
    for (int i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        const float d = fromDistance + (toDistance - fromDistance) * t;
        for (int f = 0; f < 2; ++f)
            At(kPointer, i).touches.push_back({f, TouchStepKind::Move, fingerAt(f, d)});
    }
    for (int f = 0; f < 2; ++f)
        At(kPointer, moveFrames + 1).touches.push_back({f, TouchStepKind::Up, fingerAt(f, toDistance)});
    Advance(kPointer, moveFrames + 2);
    return *this;
}

// The steps share one frame and are applied in the given order. An empty list still uses up a
// frame.
ScriptedInput& ScriptedInput::TouchFrame(std::vector<TouchStep> steps) {
    auto& touches = At(kPointer, 0).touches;
    touches.insert(touches.end(), steps.begin(), steps.end());
    Advance(kPointer, 1);
    return *this;
}

ScriptedInput& ScriptedInput::Click(Vector2 position, int button, int holdFrames) {
    if (button < 0 || button > 2) {
        Debug::LogError("ScriptedInput.Click: mouse button " + std::to_string(button) +
                        " does not exist (use 0 to 2).");
        return *this;
    }
    holdFrames = std::max(1, holdFrames);
    At(kPointer, 0).mouse.push_back({button, true, position});
    At(kPointer, holdFrames).mouse.push_back({button, false, position});
    Advance(kPointer, holdFrames + 1);
    return *this;
}

ScriptedInput& ScriptedInput::PressKey(KeyCode key, int holdFrames) {
    // Poll uses the key as an array index without a check, so out-of-range keys have to be stopped
    // here.
    if (key <= KeyCode::None || key >= KeyCode::Count) return *this;
    holdFrames = std::max(1, holdFrames);
    At(kKeys, 0).keys.push_back({key, true});
    At(kKeys, holdFrames).keys.push_back({key, false});
    Advance(kKeys, holdFrames + 1);
    return *this;
}

ScriptedInput& ScriptedInput::SetCameraPose(const DevicePose& pose) {
    At(kCamera, 0).pose = pose;
    _lastQueuedPose = pose;
    Advance(kCamera, 1);
    return *this;
}

ScriptedInput& ScriptedInput::MoveCamera(const DevicePose& to, int frames) {
    frames = std::max(1, frames);
    // Starts from the end of the queued camera path, or else from the pose last played. With
    // neither, it starts at the target, and the camera simply rests there.
    const DevicePose from = _lastQueuedPose.value_or(_pose.value_or(to));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // The first frame already moves, as the starting pose was shown before: 4 frames use
        // offsets 0 to 3 with t at 0.25, 0.5, 0.75 and 1.
        At(kCamera, i - 1).pose =
            DevicePose{from.position + (to.position - from.position) * t, Slerp(from.rotation, to.rotation, t)};
    }
    _lastQueuedPose = to;
    Advance(kCamera, frames);
    return *this;
}

// The camera cursor stays where it is, so the attitude takes effect in the same frame as the next
// camera step. A second call before that step replaces the first.
ScriptedInput& ScriptedInput::SetAttitude(const Quaternion& attitude) {
    At(kCamera, 0).attitude = attitude;
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // Cursors at 5, 2 and 0 with a wait of 3 all move to 8. A wait of 0 or less just lines the
    // tracks up behind the longest one.
    const int end = *std::max_element(std::begin(_cursor), std::end(_cursor)) + std::max(0, frames);
    for (int& c : _cursor)
        c = end;
    // Empty frames are added so that the wait is part of the queue even when nothing is scripted
    // after it.
    while (static_cast<int>(_frames.size()) < end)
        _frames.emplace_back();
    return *this;
}

// Dropping the queue also drops the releases still waiting in it, so one frame is queued that
// lifts what is down at this moment. New steps start behind that frame, at cursor 1, or at 0 when
// nothing was held. Camera pose and attitude are kept.
void ScriptedInput::Clear() {
    _frames.clear();
    for (int& c : _cursor)
        c = 0;
    // The queued path is gone, so the next MoveCamera must start from the pose really played.
    _lastQueuedPose.reset();
    Frame lift;
    for (const Finger& f : _fingers)
        if (f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled)
            lift.touches.push_back({f.fingerId, TouchStepKind::Up, f.position});
    for (int b = 0; b < 3; ++b)
        if (_buttons[static_cast<size_t>(b)]) lift.mouse.push_back({b, false, _mousePosition.value_or(Vector2(0.0f))});
    for (size_t k = 0; k < _keys.size(); ++k)
        if (_keys[k]) lift.keys.push_back({static_cast<KeyCode>(k), false});
    if (lift.touches.empty() && lift.mouse.empty() && lift.keys.empty()) return;
    _frames.push_back(std::move(lift));
    for (int& c : _cursor)
        c = 1;
}

void ScriptedInput::ApplyTouch(const TouchStep& step) {
    auto it =
        std::find_if(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.fingerId == step.fingerId; });
    switch (step.kind) {
        case TouchStepKind::Down:
            if (it == _fingers.end()) {
                _fingers.push_back({step.fingerId, step.position, TouchPhase::Began});
                return;
            }
            [[fallthrough]]; // a finger already down just moves
        case TouchStepKind::Move:
            if (it == _fingers.end()) {
                Debug::LogWarning("ScriptedInput: finger " + std::to_string(step.fingerId) +
                                  " moves without being down; add a Down step first.");
                return;
            }
            // A finger that went down in this frame stays Began even if it also moves, so the
            // start of the touch is not lost. A move to the same position leaves the finger
            // Stationary.
            if (it->phase != TouchPhase::Began && step.position != it->position) it->phase = TouchPhase::Moved;
            it->position = step.position;
            return;
        case TouchStepKind::Up:
        case TouchStepKind::Cancel:
            if (it == _fingers.end()) return;
            it->position = step.position;
            it->phase = step.kind == TouchStepKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return;
    }
}

void ScriptedInput::Poll(RawInput& out) {
    // Fingers lifted last frame are gone; the rest stay put unless the script moves them.
    std::erase_if(_fingers,
                  [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    // This has to come before the steps are applied, so that Began and Moved last for one frame
    // and the new steps set the phase afresh.
    for (Finger& f : _fingers)
        f.phase = TouchPhase::Stationary;

    if (!_frames.empty()) {
        const Frame frame = std::move(_frames.front());
        _frames.pop_front();
        // Removing the front frame shifts the rest down by one, and the cursors follow to keep
        // pointing at the same frames. A track with nothing queued stays at 0.
        for (int& c : _cursor)
            c = std::max(0, c - 1);
        for (const TouchStep& step : frame.touches)
            ApplyTouch(step);
        for (const MouseStep& m : frame.mouse) {
            _buttons[static_cast<size_t>(m.button)] = m.down;
            _mousePosition = m.position;
        }
        for (const KeyStep& k : frame.keys)
            _keys[static_cast<size_t>(k.key)] = k.down;
        // A frame without a pose or attitude leaves the last one in force.
        if (frame.pose) _pose = frame.pose;
        if (frame.attitude) _attitude = *frame.attitude;
    }

    out.touches.clear();
    // Deltas are left at zero, since InputSystem works them out from its own history.
    for (const Finger& f : _fingers)
        out.touches.push_back(Touch{f.fingerId, f.position, Vector2(0.0f), 0.0f, 1, f.phase});
    out.mouseButtons = _buttons;
    out.mousePosition = _mousePosition;
    out.keys = _keys;
    out.attitude = _attitude;
    out.devicePose = _pose;
}

} // namespace engine
