#pragma once
// An engine whose frames also run the phone's bridge stand-in (so permission requests get their answers), with
// the bridge's answers and record cleared before and after each test.
#include "device/android/Android.h"
#include "support/EngineTest.h"

namespace nauro::test {

class AndroidTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Android::Reset();
        beforeFrame = [](int64_t) { device::Android::Update(); };
    }
    void TearDown() override {
        device::Android::Reset();
        EngineTest::TearDown();
    }
};

} // namespace nauro::test
