/*
 * Owns the touch processor, drives it from Update and turns its calls into event records for
 * listeners elsewhere. The on/off state is not a separate flag: it is read from a blocking
 * collider that Awake creates, and that collider is enabled when input is disabled. Processor and
 * listeners meet solely through the static events, so neither needs to know the other.
 */
#include "game/input/InputManager.h"

#include "engine/input/Input.h"
#include "game/input/InputMobile.h"

InputManager::InputManager() = default;
InputManager::~InputManager() = default;

InputManager* InputManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<InputManager>();
    return _instance.Get();
}

void InputManager::Awake() {
    // The disabler blocks touches to the world while input is off; it stays off unless asked for.
    GameObject* disabler = GameObject::Create("InputDisabler", &GetTransform());
    disabler->GetTransform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* box = disabler->AddComponent<engine::BoxCollider2D>();
    box->size = Vector2(1000.0f, 1000.0f);
    box->isTrigger = true;
    // Starts disabled, which means input starts on.
    box->SetEnabled(false);
    _inputDisabler = box;
    _eventSystem = engine::FindObjectOfType<engine::ui::EventSystem>(true);
    _input = std::make_unique<InputMobile>();
}

void InputManager::Update() {
    // While input is off the processor does not run at all, so the back key it polls is not
    // delivered either.
    if (InputEnabled() && _input) _input->ProcessInput();
}

// Before Awake has made the collider, input counts as enabled. The event system's state plays no
// part in the answer.
bool InputManager::InputEnabled() const { return !_inputDisabler || !_inputDisabler->IsEnabled(); }

void InputManager::InputEnabler(bool enabled) {
    // The sense is inverted: enabling input disables the blocker. Both references are checked
    // because a scene may have no event system and this may be called before Awake.
    if (_inputDisabler) _inputDisabler->SetEnabled(!enabled);
    if (_eventSystem) _eventSystem->GetGameObject().SetActive(enabled);
}

// Reads the device directly, so it can be true while input is disabled.
bool InputManager::HasInput() const { return engine::Input::TouchCount() > 0; }

void InputManager::SwipeCommand(EDIRECTION direction, Vector2 init, Vector2 end, Vector2 distance, float deltaTime,
                                bool onRelease) {
    // The listener test comes first so that no record is built when nobody would receive it.
    if (EventSwipe.HasListeners()) EventSwipe.Raise(SwipeData(direction, init, end, distance, deltaTime, onRelease));
}

void InputManager::MoveCommand(int fingerID, Vector2 previousPos, Vector2 currentPos, float deltaTime) {
    if (EventMove.HasListeners()) EventMove.Raise(MoveData(fingerID, previousPos, currentPos, deltaTime));
}

void InputManager::PressedCommand(int fingerID, Vector2 currentPos) {
    if (EventPress.HasListeners()) EventPress.Raise(PressData(fingerID, currentPos));
}

void InputManager::ReleasedCommand(int fingerID, Vector2 previousPos, Vector2 currentPos, bool swipped) {
    if (EventRelease.HasListeners()) EventRelease.Raise(ReleaseData(fingerID, previousPos, currentPos, swipped));
}

void InputManager::PinchCommand(int fingerID0, int fingerID1, Vector2 previousPos0, Vector2 previousPos1,
                                Vector2 currentPos0, Vector2 currentPos1, float deltaTime, float initAbsDistance) {
    if (EventPinch.HasListeners())
        EventPinch.Raise(PinchData(fingerID0, fingerID1, previousPos0, previousPos1, currentPos0, currentPos1,
                                   deltaTime, initAbsDistance));
}

void InputManager::AndroidBackCommand() {
    if (EventAndroidBack.HasListeners()) EventAndroidBack.RaiseLast();
}
