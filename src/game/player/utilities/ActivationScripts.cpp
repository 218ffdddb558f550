/*
 * Drives a scale-in from a start time taken on each enable, and flips other objects through one
 * independent routine per list entry.
 */
#include "game/player/utilities/ActivationScripts.h"

#include "game/framework/SystemManager.h"

void ScaleOnEnable::Awake() {
    Transform& t = GetTransform();
    // Must be read before the next line zeroes the scale. Keeping x alone makes the growth uniform
    // on all axes.
    _initScale = t.GetLocalScale().x;
    t.SetLocalScale(Vector3(0.0f));
}

void ScaleOnEnable::OnEnable() {
    GetTransform().SetLocalScale(Vector3(0.0f));
    _currentT = 0.0f;
    _initTime = Time::time;
}

void ScaleOnEnable::Update() {
    if (_currentT >= 1.0f) {
        EventScaleEnded.Raise();
        SetEnabled(false);
        return;
    }
    // A plain "smaller of" that reads NaN as 1, so a scaleTime of 0 shows the full scale at once.
    const float t = (Time::time - _initTime) / scaleTime;
    _currentT = t < 1.0f ? t : 1.0f;
    GetTransform().SetLocalScale(Vector3(SystemManager::EaseInCubic(0.0f, _initScale, _currentT)));
}

void DelayActivator::Start() {
    for (const DelayInfo& info : _objectsToDelayActivation)
        StartRoutine(DelayRoutine(info));
}

// Takes the entry by value so the routine holds its own copy across the wait.
Routine DelayActivator::DelayRoutine(DelayInfo info) {
    co_await Seconds(info.Delay);
    if (info.Object) info.Object->SetActive(info.Active);
}
