#pragma once
// Stand-in for the maker's Android notification library, reached through the Java bridge as the class
// "com.tavlostudios.tavlonotifications.TavloNotifications". Push registration answers later, through the
// message-to-object callback, with the device's platform id.
#include <cstdint>
#include <string>
#include <vector>

namespace device {

struct TavloShownNotification {
    std::string title;
    std::string message;
    std::string largeIcon;
    std::string bigImage;
    std::string soundName;
    std::string iconColour;
    std::int32_t id = 0;
    std::int64_t triggerMs = 0; // milliseconds since 1970-01-01 UTC on the device clock
};

struct TavloRecord {
    std::vector<TavloShownNotification> shown; // still scheduled (cancelled ones are removed)
    std::vector<std::int32_t> cancelled;
    int cancelAllCount = 0;
    int clearCount = 0;
    std::vector<std::string> registeredObjects; // RegisterAmazon's object names
    int unregisterCount = 0;
};

class TavloNotifications {
public:
    static constexpr const char* JavaClassName = "com.tavlostudios.tavlonotifications.TavloNotifications";
    // The method called on the registering object with the platform id.
    static constexpr const char* RegisteredMethod = "PushNotificationRegistered";

    // The id the device's push service hands out (runner setting).
    static void SetPlatformId(const std::string& id);
    static TavloRecord Record();
    static void Reset();
};

} // namespace device
