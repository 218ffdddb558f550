#pragma once
// Whether the device has network access: a non-loopback interface that is up and has an address, unless
// the runner says otherwise.
#include <optional>

namespace device {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability Status();
    static bool IsReachable() { return Status() != NetworkReachability::NotReachable; }
    // Runner setting; nullopt returns to looking at the interfaces.
    static void SetOverride(std::optional<NetworkReachability> status);
    // The interfaces' answer, ignoring any override.
    static NetworkReachability FromInterfaces();
};

} // namespace device
