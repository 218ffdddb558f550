#pragma once
// The local story notifications: when its scene is created, the manager picks the set of in-story messages
// that fits the saved progress, replaces whatever was scheduled with it (one, two, four and seven days
// ahead) and records that the set is scheduled, so that each set is scheduled once. Once the player has won
// two episodes, every reminder is cancelled for good.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "device/clock/Clock.h"
#include "game/Prelude.h"

class NotificationsManager : public engine::Component {
    NAURO_TYPE(NotificationsManager, engine::Component)
public:
    using NotificationList = std::map<std::chrono::days, std::string>;

    static constexpr const char* _NOTIFICATION_TITLE = "Vorax";
    static constexpr const char* ChannelId = "vorax_notifications";
    static constexpr const char* ChannelName = "Vorax Notifications";
    static constexpr const char* SmallIcon = "vorax_icon_small";
    static constexpr const char* LargeIcon = "vorax_icon_large";

    // For a player who has not yet won the first episode, and for one who has won it but not the second.
    const NotificationList _NOTIFICATION_LIST_EP1_INCOMPLETE;
    const NotificationList _NOTIFICATION_LIST_EP2_INCOMPLETE;

    NotificationsManager();

    // Cancels what was scheduled, waits for the channel, schedules the set and runs successCallback; the
    // caller starts it on the manager's object.
    Routine RegisterAllNotifications(NotificationList notificationList, std::function<void()> successCallback);

protected:
    void Awake() override;

private:
    Routine RequestAuthorization();
    void RegisterNotification(device::TimePoint time, const std::string& text);
    void CancelNotifications();

    bool _hasAuthorization = false;
};
