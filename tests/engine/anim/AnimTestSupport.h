/*
 * Turns animator callbacks and clip events into plain strings that a test can compare in order.
 * The state behaviour appends to one journal shared by its instances, while the event probe keeps
 * a list of its own per component.
 */
#pragma once
// A journaling state behaviour and a clip-event receiver for the animator tests.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace nauro::test {

// An inline function has a single static journal across the whole program. It outlives a test, so
// fixtures must clear it before use.
inline std::vector<std::string>& AnimJournal() {
    static std::vector<std::string> journal;
    return journal;
}

class AnimTestJournal : public engine::StateMachineBehaviour {
    NAURO_TYPE(AnimTestJournal, engine::StateMachineBehaviour)
public:
    std::string label;
    // The label is registered by name, because no code here assigns it.
    static void Describe(engine::TypeBuilder<AnimTestJournal>& t) { t.Field("label", &AnimTestJournal::label); }
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Enter", info, layer);
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Update", info, layer);
    }
    void OnStateEnded(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Ended", info, layer);
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Exit", info, layer);
    }

private:
    // Entering "Idle" with the label "Idle" gives "Idle.Enter". A wrong state or layer gives
    // "Idle.Enter?", which makes an exact comparison in a test fail.
    void Note(const char* what, const engine::AnimatorStateInfo& info, int layer) {
        // The state info must name the state the behaviour sits on, on layer 0.
        AnimJournal().push_back(label + "." + what + (info.IsName(label) && layer == 0 ? "" : "?"));
    }
};

class AnimEventProbe : public engine::Component {
    NAURO_TYPE(AnimEventProbe, engine::Component)
public:
    std::vector<std::string> calls;
    static void Describe(engine::TypeBuilder<AnimEventProbe>& t) {
        // Methods are registered by name because clip events name their receiver as text. One
        // method per argument type shows which kind was passed.
        t.Method("Ping", &AnimEventProbe::Ping)
            .Method("TakeInt", &AnimEventProbe::TakeInt)
            .Method("TakeFloat", &AnimEventProbe::TakeFloat)
            .Method("TakeText", &AnimEventProbe::TakeText)
            .Method("TakeObject", &AnimEventProbe::TakeObject);
    }
    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int n) { calls.push_back("Int " + std::to_string(n)); }
    // std::to_string prints six decimals, so 2.5 is noted as "Float 2.500000".
    void TakeFloat(float f) { calls.push_back("Float " + std::to_string(f)); }
    void TakeText(std::string s) { calls.push_back("Text " + s); }
    void TakeObject(engine::Object* o) {
        // The cast gives null for a null object and for one that is not an asset, and both are
        // noted as "Object ?".
        auto* asset = dynamic_cast<engine::Asset*>(o);
        calls.push_back("Object " + (asset ? asset->path : std::string("?")));
    }
};

} // namespace nauro::test
