#pragma once
// Scripts that act when their object appears: a scale-in from nothing, and timed activation of other objects.
#include <vector>

#include "game/Prelude.h"

// Grows the object from scale 0 to its authored x scale in scaleTime seconds (ease-in cubic) each time the
// component becomes active, then raises EventScaleEnded and switches itself off. Because it is then off, showing
// the object again does not replay the scale-in; enabling the component again does.
class ScaleOnEnable : public engine::Component {
    NAURO_TYPE(ScaleOnEnable, engine::Component)
public:
    // Raised on the frame after the full scale is reached.
    Event<> EventScaleEnded;
    float scaleTime = 2.0f; // seconds of game time

    static void Describe(engine::TypeBuilder<ScaleOnEnable>& t) { t.Field("scaleTime", &ScaleOnEnable::scaleTime); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float _initScale = 1.0f;
    float _currentT = 0.0f;
    float _initTime = 0.0f;
};

// Sets objects active or inactive after their own delays, all counted from the first frame.
class DelayActivator : public engine::Component {
    NAURO_TYPE(DelayActivator, engine::Component)
public:
    struct DelayInfo {
        Ref<GameObject> Object;
        float Delay = 0.0f; // seconds of game time
        bool Active = false;
        static void Describe(engine::TypeBuilder<DelayInfo>& t) {
            t.Field("Object", &DelayInfo::Object).Field("Delay", &DelayInfo::Delay).Field("Active", &DelayInfo::Active);
        }
    };
    std::vector<DelayInfo> _objectsToDelayActivation;

    static void Describe(engine::TypeBuilder<DelayActivator>& t) {
        t.Field("_objectsToDelayActivation", &DelayActivator::_objectsToDelayActivation);
    }

protected:
    void Start() override;

private:
    Routine DelayRoutine(DelayInfo info);
};
