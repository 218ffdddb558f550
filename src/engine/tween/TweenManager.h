#pragma once
// The one tween manager of an engine: owns every running tween and steps them in the tween phase of the frame.
// Game code talks to it through engine::Tween (Tween.h).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Value.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class TweenKind : uint8_t {
    Move,        // world position
    MoveLocal,   // local position
    Rotate,      // world Euler angles
    RotateLocal, // local Euler angles
    RotateAdd,   // Euler angles added about the local axes, applied as per-frame deltas
    Scale,       // local scale
    PunchScale,  // jolt by an amount and settle back
    ShakeScale,  // random jitter that dies down to the start scale
    Value,       // a value behind a getter/setter seam (float, Vector2, Vector3, Color)
    Alpha,       // only the alpha of a colour behind a seam
};

// Whether a tween plays once more from the start or back and forth on each further loop.
enum class LoopType : uint8_t { Restart = 0, PingPong = 1 };

// Every value a tween carries is held as a Vector4; seams convert.
using TweenGetter = std::function<Vector4()>;
using TweenSetter = std::function<void(const Vector4&)>;

class TweenManager : public EngineSystem {
public:
    // The per-tween hot state, kept small and contiguous for the frame step.
    // The per-tween state the frame step reads, in one cache line.
    struct State {
        Object* target = nullptr; // checked for liveness (slot, generation) before each use
        uint32_t slot = 0, generation = 0;
        float elapsed = 0.0f;
        float invDuration = 0.0f;
        float endTime = 0.0f; // the duration less a rounding allowance
        Ease ease = kDefaultEase;
        TweenKind kind = TweenKind::Value;
        LoopType loopType = LoopType::Restart;
        bool unscaled : 1 = false;
        bool alive : 1 = true;
        bool started : 1 = false;  // alive, past its delay, start values read
        bool reversed : 1 = false; // playing back in a ping-pong loop
        Vector4 from{0.0f}, to{0.0f};
    };
    static_assert(sizeof(State) <= 64, "The frame step's state should fit one cache line.");
    // Everything else: timing seldom read, shapes, seams, callbacks, names.
    struct Extra {
        int id = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        int loops = 1; // plays left including this one; -1 forever
        bool fromGiven = false;
        float lastEased = 0.0f; // RotateAdd: the eased progress already applied
        int vibrato = 10;
        float elasticity = 1.0f;
        uint32_t seed = 0;
        TweenGetter get;
        TweenSetter set;
        std::function<void()> onComplete;
        Ref<Object> completeTarget;
        std::string completeMethod;
        engine::Value completeArgument;
        std::string name;
        Ref<GameObject> owner; // the object a kill by GameObject matches
    };

    TweenManager();
    ~TweenManager() override;

    static TweenManager& Current() { return Engine::Current().GetSystem<TweenManager>(); }

    // A new tween (already running, or waiting its delay); returns its id.
    int Add(TweenKind kind, Object* target, float duration);
    State* Find(int id);
    Extra* FindExtra(int id);

    // Ends tweens; with `complete` they jump to their end value and run their completion. Return how many ended.
    bool Kill(int id, bool complete);
    int KillTarget(const Object& target, std::string_view name, bool complete);
    int KillNamed(std::string_view name, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    int RunningCount() const;

    // Reserves room so a steady count of tweens never reallocates.
    void Reserve(size_t count);

    void OnTweens() override;
    // Advances every tween by the given game and unscaled seconds (OnTweens passes the frame's times).
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    // Parallel tables of the same length.
    struct Table {
        std::vector<State> states;
        std::vector<Extra> extras;
    };
    static bool Matches(const Table& table, size_t i, const Object& target);
    static void Begin(State& s, Extra& x);
    static void Apply(State& s, Extra& x, float eased, float linear);
    void SlowStep(size_t index, float step);
    void Finish(Table& table, size_t index, bool runCompletion);
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    void Compact();

    Table _live;
    // Tweens started while the tables are being stepped: they join at the end of the pass, so no reference into
    // the live table moves under a running callback.
    Table _incoming;
    int _nextId = 1;
    bool _stepping = false;
    bool _dirty = false;
};

} // namespace engine
