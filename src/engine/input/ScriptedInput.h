#pragma once
// An input source played from a script, frame by frame: touch gestures, mouse clicks, key presses, camera
// moves (the phone's pose) and gyroscope readings. Serves the tests and the program's autopilot.
//
// The script has three tracks that play side by side: pointer (touches and mouse), keys and camera. Each
// call appends to its own track, after what that track already holds; Wait lines all tracks up after the
// longest one. Frame 0 of the script is the next frame polled. The same script always gives the same input.
#include <deque>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

enum class TouchStepKind { Down, Move, Up, Cancel };

// One finger's change in one frame of a raw touch script.
struct TouchStep {
    int fingerId = 0;
    TouchStepKind kind = TouchStepKind::Down;
    Vector2 position{0.0f};
};

class ScriptedInput : public InputSource {
public:
    // Pointer track. Gestures use finger 0 (a pinch uses 0 and 1); positions are pixels.
    // Down at `position`, held `holdFrames` frames (at least 1), then up there: holdFrames + 1 frames.
    ScriptedInput& Tap(Vector2 position, int holdFrames = 1);
    // Down at `from`, `moveFrames` moves evenly to `to`, then up at `to`: moveFrames + 2 frames.
    ScriptedInput& Swipe(Vector2 from, Vector2 to, int moveFrames = 10);
    // Down at the first point, `framesPerSegment` even moves to each next point, then up at the last.
    ScriptedInput& Stroke(const std::vector<Vector2>& points, int framesPerSegment = 5);
    // Two fingers either side of `center` along x, moving from `fromDistance` to `toDistance` pixels apart.
    ScriptedInput& Pinch(Vector2 center, float fromDistance, float toDistance, int moveFrames = 10);
    // One frame of raw finger changes; fingers not named stay where they are.
    ScriptedInput& TouchFrame(std::vector<TouchStep> steps);
    // Mouse button down at `position`, held `holdFrames` frames, then up: holdFrames + 1 frames.
    ScriptedInput& Click(Vector2 position, int button = 0, int holdFrames = 1);

    // Key track: down, held `holdFrames` frames, then up: holdFrames + 1 frames.
    ScriptedInput& PressKey(KeyCode key, int holdFrames = 1);

    // Camera track. The pose holds until the next change. One frame.
    ScriptedInput& SetCameraPose(const DevicePose& pose);
    ScriptedInput& SetCameraPose(const Vector3& position, const Quaternion& rotation) {
        return SetCameraPose(DevicePose{position, rotation});
    }
    // Moves evenly from the track's last pose to `to`, reaching it on the last of `frames` frames
    // (a jump when no pose was set before).
    ScriptedInput& MoveCamera(const DevicePose& to, int frames);
    ScriptedInput& MoveCamera(const Vector3& position, const Quaternion& rotation, int frames) {
        return MoveCamera(DevicePose{position, rotation}, frames);
    }
    // The gyroscope's attitude from the camera track's current frame on (takes no frame of its own).
    ScriptedInput& SetAttitude(const Quaternion& attitude);

    // Lines every track up after the longest one, then adds `frames` empty frames.
    ScriptedInput& Wait(int frames = 0);
    // Frames of script not yet played; 0 when idle.
    int PendingFrames() const { return static_cast<int>(_frames.size()); }
    bool IsIdle() const { return _frames.empty(); }
    // Drops what has not been played; fingers and buttons still down are lifted in the next frame.
    void Clear();

    void Poll(RawInput& out) override;

private:
    enum Track { kPointer, kKeys, kCamera, kTrackCount };
    struct MouseStep {
        int button;
        bool down;
        Vector2 position;
    };
    struct KeyStep {
        KeyCode key;
        bool down;
    };
    struct Frame {
        std::vector<TouchStep> touches;
        std::vector<MouseStep> mouse;
        std::vector<KeyStep> keys;
        std::optional<DevicePose> pose;
        std::optional<Quaternion> attitude;
    };
    struct Finger {
        int fingerId;
        Vector2 position;
        TouchPhase phase;
    };

    // The frame `offset` frames after the track's cursor, made when needed.
    Frame& At(Track track, int offset);
    void Advance(Track track, int frames) { _cursor[track] += frames; }
    void ApplyTouch(const TouchStep& step);

    std::deque<Frame> _frames;
    int _cursor[kTrackCount] = {0, 0, 0};
    std::optional<DevicePose> _lastQueuedPose;

    // Device state that persists between frames.
    std::vector<Finger> _fingers;
    std::array<bool, 3> _buttons{};
    std::optional<Vector2> _mousePosition;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> _keys{};
    Quaternion _attitude{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<DevicePose> _pose;
};

} // namespace engine
