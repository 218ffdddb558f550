#pragma once
// The input hub: runs the touch processor once per frame and publishes each gesture as a record through its
// class-level events; the back key reaches only the most recently added back handler. One per scene.
#include <memory>

#include "engine/physics/MeshCollider.h"
#include "engine/ui/EventSystem.h"
#include "game/Prelude.h"
#include "game/input/InputBase.h"
#include "game/input/InputRecords.h"

class InputManager : public engine::Component {
    NAURO_TYPE(InputManager, engine::Component)
public:
    static inline Event<const SwipeData&> EventSwipe;
    static inline Event<const MoveData&> EventMove;
    static inline Event<const PressData&> EventPress;
    static inline Event<const ReleaseData&> EventRelease;
    static inline Event<const PinchData&> EventPinch;
    // Only the most recently added handler runs.
    static inline Event<> EventAndroidBack;

    static void Describe(engine::TypeBuilder<InputManager>& t) {
        t.Method("InputEnabler", &InputManager::InputEnabler);
    }

    InputManager();
    ~InputManager() override;

    // The cached hub; when empty, the first one found in the scene. Null when there is none.
    static InputManager* Instance();

    InputBase* CurrentInput() const { return _input.get(); }
    // Whether input is processed (the disabler collider is off).
    bool InputEnabled() const;
    void InputEnabled(bool value) { InputEnabler(value); }
    // Switches input on or off: the disabler collider and the UI event system's object follow.
    virtual void InputEnabler(bool enabled);
    // At least one touch is down.
    bool HasInput() const;

    // Each makes its record and raises its event, only when the event has listeners.
    void SwipeCommand(EDIRECTION direction, Vector2 init, Vector2 end, Vector2 distance, float deltaTime,
                      bool onRelease);
    void MoveCommand(int fingerID, Vector2 previousPos, Vector2 currentPos, float deltaTime);
    void PressedCommand(int fingerID, Vector2 currentPos);
    void ReleasedCommand(int fingerID, Vector2 previousPos, Vector2 currentPos, bool swipped);
    void PinchCommand(int fingerID0, int fingerID1, Vector2 previousPos0, Vector2 previousPos1, Vector2 currentPos0,
                      Vector2 currentPos1, float deltaTime, float initAbsDistance);
    void AndroidBackCommand();

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<InputBase> _input;
    Ref<engine::BoxCollider2D> _inputDisabler;
    Ref<engine::ui::EventSystem> _eventSystem;

    static inline Ref<InputManager> _instance;
};
