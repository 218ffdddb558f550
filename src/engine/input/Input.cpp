/*
 * Takes one snapshot of the input source per frame and derives from it what the device does not
 * report: touch deltas, press and release edges, and a mouse driven by the first touch. OnInput
 * compares the new report with the state kept from the last frame and then overwrites that state,
 * so each comparison has to come before its overwrite. The static Input functions read the result
 * from the current engine's InputSystem, with indices checked first.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

namespace {
InputSystem& Sys() { return Engine::Current().GetSystem<InputSystem>(); }
bool ValidButton(int button) { return button >= 0 && button < 3; }
size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }
// None and Count are markers and not keys; refusing them also keeps the array index in range.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
bool Lifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
} // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::OnInput() {
    // Reset for the source, keeping the touch list's storage: a held finger costs no allocation per frame.
    std::vector<Touch> touchStorage = std::move(_raw.touches);
    touchStorage.clear();
    _raw = RawInput{};
    _raw.touches = std::move(touchStorage);
    // Without a source the defaults stay in place, so whatever was held last frame reports a
    // release in this one.
    if (source) source->Poll(_raw);

    // Touches: deltas against the finger's previous report.
    const double now = Time::unscaledTimeAsDouble;
    touches = _raw.touches;
    for (Touch& t : touches) {
        auto prev = std::find_if(_previous.begin(), _previous.end(),
                                 [&](const FingerHistory& h) { return h.fingerId == t.fingerId; });
        // An id that begins again is treated as a new finger even if history still holds it.
        // Otherwise a finger going from x 100 to 112 gets a delta of 12.
        if (t.phase == TouchPhase::Began || prev == _previous.end()) {
            t.deltaPosition = Vector2(0.0f);
            t.deltaTime = 0.0f;
        } else {
            t.deltaPosition = t.position - prev->position;
            t.deltaTime = static_cast<float>(now - prev->time);
        }
    }
    // Rebuilt in place once every delta has read it, reusing its storage.
    _previous.clear();
    // Lifted fingers are left out, so a later touch that reuses the id does not measure its delta
    // from the old position.
    for (const Touch& t : touches)
        if (!Lifted(t.phase)) _previous.push_back({t.fingerId, t.position, now});

    // Mouse: the source's buttons, with the first touch standing in for button 0.
    std::array<bool, 3> held = _raw.mouseButtons;
    if (_raw.mousePosition) mousePosition = *_raw.mousePosition;
    if (!touches.empty()) {
        // An ended touch no longer holds the button, so the release edge falls in the same frame
        // as the Ended phase, with the mouse at the lift position. A button the source itself
        // holds stays held.
        held[0] = held[0] || !Lifted(touches[0].phase);
        mousePosition = touches[0].position;
    }
    // mouseHeld still has last frame's state here. Held false then true gives down, true then
    // false gives up, and no change gives neither.
    for (size_t b = 0; b < 3; ++b) {
        mouseDown[b] = held[b] && !mouseHeld[b];
        mouseUp[b] = !held[b] && mouseHeld[b];
    }
    mouseHeld = held;

    for (size_t k = 0; k < keysHeld.size(); ++k) {
        keysDown[k] = _raw.keys[k] && !keysHeld[k];
        keysUp[k] = !_raw.keys[k] && keysHeld[k];
    }
    keysHeld = _raw.keys;

    gyro._attitude = gyro.enabled ? _raw.attitude : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    devicePose = _raw.devicePose;
}

int Input::TouchCount() { return static_cast<int>(Sys().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Sys().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

// The reference is to the live list, which the next OnInput overwrites; copy it to keep touches
// across frames.
const std::vector<Touch>& Input::Touches() { return Sys().touches; }

bool Input::GetMouseButton(int button) { return ValidButton(button) && Sys().mouseHeld[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && Sys().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Sys().mouseUp[static_cast<size_t>(button)]; }
Vector2 Input::MousePosition() { return Sys().mousePosition; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && Sys().keysHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && Sys().keysDown[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && Sys().keysUp[KeyIndex(key)]; }

Gyroscope& Input::Gyro() { return Sys().gyro; }
Compass& Input::GetCompass() { return Sys().compass; }
const std::optional<DevicePose>& Input::GetDevicePose() { return Sys().devicePose; }

void Input::SetSource(std::unique_ptr<InputSource> source) {
    InputSystem& sys = Sys();
    sys.source = std::move(source);
    // A non-owning view of the source just stored, null for another kind of source or none. It has
    // to be refreshed with each replacement, or Scripted would return a destroyed object.
    sys.scripted = dynamic_cast<ScriptedInput*>(sys.source.get());
}

ScriptedInput& Input::Scripted() {
    InputSystem& sys = Sys();
    if (!sys.scripted) SetSource(std::make_unique<ScriptedInput>());
    return *sys.scripted;
}

} // namespace engine
