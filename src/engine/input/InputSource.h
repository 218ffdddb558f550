#pragma once
// What a device reports each frame, and the interface of the sources that report it (a scripted source for
// tests and the autopilot). Screen positions are pixels, origin bottom-left, y up.
#include <array>
#include <optional>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game reads. The Android back key arrives as Escape.
enum class KeyCode { None, Escape, UpArrow, DownArrow, LeftArrow, RightArrow, F5, F8, Count };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    // Movement since the previous frame, in pixels; zero in the frame the touch began.
    Vector2 deltaPosition{0.0f};
    // Real seconds since the previous frame that reported this finger.
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// The phone's pose in the AR session's space, as its motion tracking reports it.
struct DevicePose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One frame of raw device input. Touches carry finger id, position and phase; the input system works out
// deltas and the mouse state that touches drive.
struct RawInput {
    std::vector<Touch> touches;
    std::array<bool, 3> mouseButtons{};
    std::optional<Vector2> mousePosition;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    Quaternion attitude{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<DevicePose> devicePose;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills `out` (reset by the caller) with this frame's input; called once per frame, in the input phase.
    virtual void Poll(RawInput& out) = 0;
};

} // namespace engine
