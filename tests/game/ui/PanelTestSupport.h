#pragma once
// Panels built in code for tests, and a count of the panel-closed announcements heard while the test runs.
#include "game/ui/BasePanel.h"
#include "support/EngineTest.h"

namespace nauro::test {

class PanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        token = BasePanel::EventPanelClosed.Add([this] { ++closed; });
    }
    void TearDown() override {
        BasePanel::EventPanelClosed.Remove(token);
        EngineTest::TearDown();
    }
    // An inactive object named after the panel type, carrying one; the test fills the panel in, then activates it.
    template <class T>
    T& Make(GameObject*& go) {
        go = GameObject::Create(T::StaticType().name);
        go->SetActive(false);
        return *go->AddComponent<T>();
    }

    engine::EventToken token = 0;
    int closed = 0;
};

} // namespace nauro::test
