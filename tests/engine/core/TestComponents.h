/*
 * The lifecycle callbacks and both bound methods append the label plus an event name to one shared
 * journal, so entries from several components interleave in call order. Nothing here empties the
 * journal, so a test that compares all of it clears it first.
 */
#pragma once
// Components that record what happens to them, for asserting exact lifecycle orders.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace nauro::test {

// A static inside an inline function is one object for the whole program, so test files that
// include this header share the vector.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
    NAURO_TYPE(Recorder, engine::Component)
public:
    std::string label = "R";
    bool disableSelfInStart = false;
    int updates = 0;
    static void Describe(engine::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Method("Ping", &Recorder::Ping);
        t.Method("Count", &Recorder::Count);
    }
    void Ping() { Journal().push_back(label + ".Ping"); }
    void Count(int n) { Journal().push_back(label + ".Count" + std::to_string(n)); }

protected:
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    // The entry goes in before disabling, so whatever SetEnabled(false) triggers is journaled
    // after it.
    void Start() override {
        Journal().push_back(label + ".Start");
        if (disableSelfInStart) SetEnabled(false);
    }
    void Update() override {
        ++updates;
        Journal().push_back(label + ".Update");
    }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

} // namespace nauro::test
