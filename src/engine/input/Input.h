#pragma once
// Touches, mouse buttons, keys, gyroscope and compass as game code reads them. The snapshot is taken once per
// frame, in the input phase, from the current input source; every read during the frame sees the same state.
// The first touch also drives mouse button 0 and the mouse position, as phones do.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput;

class Gyroscope {
public:
    // Off until the game switches it on; the attitude reads as the identity while off.
    bool enabled = false;
    const Quaternion& Attitude() const { return _attitude; }

private:
    friend class InputSystem;
    Quaternion _attitude{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Compass {
    bool enabled = false;
};

class Input {
public:
    static int TouchCount();
    // The touch at `index` (0 .. TouchCount() - 1), in the order the fingers went down; a default touch
    // for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // Mouse buttons 0 (primary), 1 (secondary) and 2 (middle): held, went down this frame, went up this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels; the last known position when no pointer is present.
    static Vector2 MousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static Gyroscope& Gyro();
    static Compass& GetCompass();
    // The phone's pose this frame, when its motion tracking reported one.
    static const std::optional<DevicePose>& GetDevicePose();

    // Replaces the input source (null: no input); it is polled from the next frame on.
    static void SetSource(std::unique_ptr<InputSource> source);
    // The scripted source, installed on first use (replacing any other source).
    static ScriptedInput& Scripted();
};

// The per-engine input state; Input's reads go here.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void OnInput() override;

    std::unique_ptr<InputSource> source;
    ScriptedInput* scripted = nullptr; // the source, when it is the scripted one

    std::vector<Touch> touches;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition{0.0f};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keysHeld{}, keysDown{}, keysUp{};
    Gyroscope gyro;
    Compass compass;
    std::optional<DevicePose> devicePose;

private:
    struct FingerHistory {
        int fingerId;
        Vector2 position;
        double time;
    };
    RawInput _raw;
    std::vector<FingerHistory> _previous;
};

} // namespace engine
