#pragma once
// Android local notifications: channels and scheduled notifications, kept in a JSON file beside the
// saves so that they survive a restart and the program can list what is scheduled.
#include "device/clock/Clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace device {

// Android's importance levels.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationStyle { None, BigTextStyle };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    int lockScreenVisibility = 1; // Android's VISIBILITY_PUBLIC
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int id = 0; // given by Schedule
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    TimePoint fireTime;
    NotificationStyle style = NotificationStyle::None;
    std::string channel;
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
public:
    // Loads the file (a missing one is an empty list); a broken one is moved aside and logged.
    static void Open(const std::filesystem::path& file);
    // A fresh in-memory list (tests).
    static void UseInMemory();
    static std::filesystem::path FileName(const std::filesystem::path& saveFolder);

    static void RegisterChannel(const NotificationChannel& channel);
    // Returns the notification's id.
    static int Schedule(LocalNotification notification, const std::string& channel);
    static void CancelAll();

    static std::vector<NotificationChannel> Channels();
    static std::vector<LocalNotification> Scheduled();
    // One line per scheduled notification, for the program's listing.
    static std::string Describe();
};

} // namespace device
