#pragma once
// The tower cells' LED indicators: a plain LED shows by appearing; an LED with effect always shows and turns
// its effect meshes green when lit and red when not.
#include "game/Prelude.h"

namespace NauroAR::Utilities {

class LedIndicator : public engine::Component {
    NAURO_TYPE(LedIndicator, engine::Component)
public:
    // Its content value is the LED's state at start; set by SetState and the State setter afterwards.
    bool state = false;

    static void Describe(engine::TypeBuilder<LedIndicator>& t);

    virtual bool State() const { return state; }
    virtual void State(bool value);
    virtual void SetState(bool newState);
    virtual void ToggleState();

protected:
    // The start hook: applies the state it holds (the content's, unless its cell already set it).
    void Start() override;
    void ApplyState();
};

class LedIndicatorAndEffect : public LedIndicator {
    NAURO_TYPE(LedIndicatorAndEffect, LedIndicator)
public:
    Ref<GameObject> effect;

    static void Describe(engine::TypeBuilder<LedIndicatorAndEffect>& t) {
        t.Field("effect", &LedIndicatorAndEffect::effect);
    }

    bool State() const override { return LedIndicator::State(); }
    void State(bool value) override;
    void SetState(bool newState) override;
    void ToggleState() override;

protected:
    void Start() override;

private:
    void ApplyEffect();
};

} // namespace NauroAR::Utilities
