/*
 * Checks that a status forced through SetOverride decides both Status and IsReachable, and that
 * clearing it brings back the status derived from the interfaces.
 */
#include "device/reachability/Reachability.h"

#include <gtest/gtest.h>

namespace {

using device::NetworkReachability;
using device::Reachability;

class ReachabilityTest : public ::testing::Test {
protected:
    // The override is static and would otherwise reach into later tests.
    void TearDown() override { Reachability::SetOverride(std::nullopt); }
};

TEST_F(ReachabilityTest, RunnerOverrideWins) {
    for (const auto status : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                              NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::SetOverride(status);
        EXPECT_EQ(Reachability::Status(), status);
        EXPECT_EQ(Reachability::IsReachable(), status != NetworkReachability::NotReachable);
    }
    Reachability::SetOverride(std::nullopt);
    // Compared with FromInterfaces rather than a fixed status, so the result does not depend on
    // the machine's network.
    EXPECT_EQ(Reachability::Status(), Reachability::FromInterfaces());
}

} // namespace
