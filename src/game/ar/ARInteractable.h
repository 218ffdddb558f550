#pragma once
// Marks an object the player can look at or touch in the AR scene; the AR hub keeps a register of the active ones
// and tells them when the gaze or a touch reaches them.
#include "game/Prelude.h"

class ARInteractable : public engine::Component {
    NAURO_TYPE(ARInteractable, engine::Component)
public:
    static inline Event<ARInteractable*> EventEnabledInteractableObject;
    static inline Event<ARInteractable*> EventDisabledInteractableObject;

    virtual void OnGazeEnter() { _isGazed = true; }
    virtual void OnGazeExit() { _isGazed = false; }
    virtual void OnTouchEnter() {}
    virtual void OnTouchExit() {}

    bool IsGazed() const { return _isGazed; }

protected:
    void OnEnable() override { EventEnabledInteractableObject.Raise(this); }
    void OnDisable() override { EventDisabledInteractableObject.Raise(this); }

private:
    bool _isGazed = false;
};
