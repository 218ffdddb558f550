#pragma once
// The one object that lives across scene loads: frame rate and screen sleep, deferred execution on its own
// routines (so actions outlive their callers and their scenes), easing curves and a recursive layer setter.
#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "game/Prelude.h"

// Easing kinds, by the numbers content uses.
enum class EEASE_TYPE {
    EASE_IN_QUAD = 0,
    EASE_OUT_QUAD = 1,
    EASE_INOUT_QUAD = 2,
    EASE_IN_CUBIC = 3,
    EASE_OUT_CUBIC = 4,
    EASE_INOUT_CUBIC = 5,
    EASE_IN_QUART = 6,
    EASE_OUT_QUART = 7,
    EASE_INOUT_QUART = 8,
    EASE_IN_QUINT = 9,
    EASE_OUT_QUINT = 10,
    EASE_INOUT_QUINT = 11,
    EASE_IN_SINE = 12,
    EASE_OUT_SINE = 13,
    EASE_INOUT_SINE = 14,
    EASE_IN_EXPO = 15,
    EASE_OUT_EXPO = 16,
    EASE_INOUT_EXPO = 17,
    EASE_IN_CIRC = 18,
    EASE_OUT_CIRC = 19,
    EASE_INOUT_CIRC = 20,
    EASE_IN_BOUNCE = 21,
    EASE_OUT_BOUNCE = 22,
    EASE_INOUT_BOUNCE = 23,
    EASE_IN_BACK = 24,
    EASE_OUT_BACK = 25,
    EASE_INOUT_BACK = 26,
    EASE_IN_ELASTIC = 27,
    EASE_OUT_ELASTIC = 28,
    EASE_INOUT_ELASTIC = 29,
    PUNCH = 30,
    LINEAR = 31,
    SPRING = 32,
};

class SystemManager : public engine::Component {
    NAURO_TYPE(SystemManager, engine::Component)
public:
    using Action = std::function<void()>;

    // The camera whose view turns screen points into world points (input records, the sound manager); the
    // engine's main camera when the scene leaves it empty.
    Ref<engine::Camera> mainCamera;
    // Set in the scene; nothing reads it.
    Ref<engine::Camera> uiCamera;

    static void Describe(engine::TypeBuilder<SystemManager>& t) {
        t.Field("mainCamera", &SystemManager::mainCamera).Field("uiCamera", &SystemManager::uiCamera);
        t.Method("PlayMovie", &SystemManager::PlayMovie);
    }

    // The cached system object; found by type in the loaded scenes when empty or gone. Null when there is none.
    static SystemManager* Instance();

    // Deferred actions run even when whoever asked for them has gone since: capture Ref<T>, never raw pointers.
    // Once, at the end of the current frame (after rendering).
    void EndFrameExecution(Action action);
    // Once, numFrames frames later; numFrames <= 0 runs it inside this call. Frames count during a pause.
    void NextFramesExecution(int numFrames, Action action);
    // Once, after `time` seconds of game time (held while paused; the earliest is the next frame).
    void TimeExecution(float time, Action action);
    template <class T>
    void TimeExecution(float time, T value, std::function<void(T)> action) {
        StartRoutine(TimeValueRoutine<T>(time, std::move(value), std::move(action)));
    }
    // Loads the object template at `path`, waits `frames` more frames, instantiates it and hands the instance to
    // the action. A path that names no template is a logged error and the action is not called.
    void LoadAsync(int frames, std::string path, std::function<void(GameObject*)> action);
    // Plays a movie file full screen on black, aspect-fit, cancelled by a touch. An empty name does nothing.
    void PlayMovie(std::string filename);

    // Stops every running tween of the object (or only those with `name`), then runs the action at the end of
    // the frame. A missing object skips the stop; the action still runs.
    void StopTweens(Object* object, Action action);
    void StopTweens(Object* object, const std::string& name, Action action);
    // The same for interface tweens, which share the one tween manager.
    void StopInterfaceTweens(Object* object, Action action);
    void StopInterfaceTweens(Object* object, const std::string& name, Action action);

    // Sets the layer of the object and of all its descendants, depth-first.
    static void SetLayerRecursive(Transform& transform, int layer);

    // The easing curve of `type` from start to end at `value` (normally 0..1); 0 for an unknown kind.
    static float EaseMethod(EEASE_TYPE type, float start, float end, float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);
    static float Punch(float start, float end, float value);
    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    // Interpolates angles in degrees the short way round (350 -> 10 passes through 360).
    static float CircularLinear(float start, float end, float value);

protected:
    void Awake() override;

private:
    Routine EndFrameRoutine(Action action);
    Routine FramesRoutine(int numFrames, Action action);
    Routine TimeRoutine(float time, Action action);
    Routine LoadAsyncRoutine(int frames, std::string path, std::function<void(GameObject*)> action);
    template <class T>
    Routine TimeValueRoutine(float time, T value, std::function<void(T)> action) {
        co_await engine::Seconds(time);
        if (action) action(value);
    }

    static inline Ref<SystemManager> _instance;
};
