/*
 * Reports whether a network is available, taking the override if one is set and otherwise scanning
 * the interfaces anew on each call. The mutex guards the override alone.
 */
#include "device/reachability/Reachability.h"

#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>

namespace device {
namespace {

std::mutex mutex;
std::optional<NetworkReachability> override;

} // namespace

NetworkReachability Reachability::Status() {
    {
        // The inner scope releases the lock before the slower interface scan starts.
        std::lock_guard lock(mutex);
        if (override) return *override;
    }
    return FromInterfaces();
}

void Reachability::SetOverride(std::optional<NetworkReachability> status) {
    std::lock_guard lock(mutex);
    override = status;
}

NetworkReachability Reachability::FromInterfaces() {
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, the answer is that there is no network.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        const bool loopback = i->ifa_flags & IFF_LOOPBACK;
        // An entry may have no address at all, so the pointer is tested before its family.
        const bool hasAddress =
            i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        reachable = up && !loopback && hasAddress;
    }
    freeifaddrs(list);
    // A desktop's wired or wireless link counts as the local-area network.
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace device
