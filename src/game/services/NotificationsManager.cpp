/*
 * Schedules a set of reminder messages chosen by the player's episode progress, or cancels them
 * all once two episodes are won. Awake makes the choice and starts two routines: one registers the
 * Android channel and then sets _hasAuthorization, the other clears the old schedule, waits for
 * that flag and schedules the set. The saved flag for a set is written only by the callback at the
 * end, after the whole set has been scheduled.
 */
#include "game/services/NotificationsManager.h"

#include "device/notifications/LocalNotifications.h"
#include "game/saves/PlayerData.h"

using namespace std::chrono_literals;

namespace {

// Android's VISIBILITY_PRIVATE: the lock screen shows that a notification exists, not its text.
constexpr int kVisibilityPrivate = 0;

} // namespace

// The lists are const members, so they are filled in the initialiser list. Each key is the delay
// from the moment of scheduling, and a map keeps one text per delay: a second entry for the same
// day would be dropped.
NotificationsManager::NotificationsManager()
    : _NOTIFICATION_LIST_EP1_INCOMPLETE{
          {std::chrono::days(1), "Hi! Zinkel here, I noticed you left me hanging in the middle of an apocalypse! Can I "
                                 "entice you back with an unregistered plasma lance or Quoril Pack?"},
          {std::chrono::days(2), "It's me again. Earthquakes are multiplying which means ghosts are among us! Just a "
                                 "reminder, it's not too late to save the day or perish in flame!"},
          {std::chrono::days(4), "Sorry for the numerous calls but Tessaly hid the \"equipment\" at your place and an "
                                 "army of mini-glorbs is headed your direction. Up for toasting s'mores under the pale "
                                 "moonlight?"},
          {std::chrono::days(7), "Are you receiving my messages? HELP!!!! Ok, ok...I'll use the magic word as long as "
                                 "you go to work to help us defeat a Sumerian God! PLEASE!"},
      },
      _NOTIFICATION_LIST_EP2_INCOMPLETE{
          {std::chrono::days(1), "Hey! Tessaly here. Don't let Gulpor win! Go back, dodge his slime attack or you'll "
                                 "be a new addition to my Grandfather's lichens, yeasts, and mildews collection."},
          {std::chrono::days(2), "I'm here with Zinkel and we are worried! Gulpor is eating everything in Vantholm! "
                                 "Use the Ghost Trap I left you before your town turns into Gloomhold!"},
          {std::chrono::days(4), "Tessaly again! Just using my one phone call from jail. Don't know why you're not "
                                 "answering but you need to trap Gulpor. You have the only pack not in an evidence "
                                 "locker!"},
          {std::chrono::days(7), "Zinkel here, I will be streaming live at any moment from the Kovrin mine. Any luck "
                                 "on a new addition to the containment unit? Drop everything, company is on the way!"},
      } {}

// A set already recorded as scheduled falls through every branch and nothing happens. For example,
// progress 0 schedules the first set once, progress 1 later replaces it with the second, and
// progress 2 or more cancels what is left.
void NotificationsManager::Awake() {
    const int progress = PlayerData::PlayerEpisodeProgress();
    if (progress <= 0 && !PlayerData::HasRegisteredNotifications1()) {
        StartRoutine(RequestAuthorization());
        StartRoutine(RegisterAllNotifications(_NOTIFICATION_LIST_EP1_INCOMPLETE,
                                              [] { PlayerData::HasRegisteredNotifications1(true); }));
    } else if (progress == 1 && !PlayerData::HasRegisteredNotifications2()) {
        StartRoutine(RequestAuthorization());
        // This routine waits on the flag the other one sets, so starting it without
        // RequestAuthorization would leave it waiting with the old schedule already cancelled.
        StartRoutine(RegisterAllNotifications(_NOTIFICATION_LIST_EP2_INCOMPLETE,
                                              [] { PlayerData::HasRegisteredNotifications2(true); }));
    } else if (progress >= 2 && !PlayerData::HasRegisteredNotifications3()) {
        // Any player past the second episode, not only one at exactly two: reminders to finish it are wrong.
        PlayerData::HasRegisteredNotifications3(true);
        CancelNotifications();
    }
}

// Android 8 and later show a notification only through a registered channel, so this must finish
// before anything is scheduled on ChannelId. The flag is raised one frame after the registration
// call.
Routine NotificationsManager::RequestAuthorization() {
    device::NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = ChannelName;
    channel.description = ChannelName;
    channel.importance = device::NotificationImportance::Default;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = kVisibilityPrivate;
    device::LocalNotifications::RegisterChannel(channel);
    Debug::Log("Notification channel registered");
    co_await NextFrame();
    _hasAuthorization = true;
}

// The list and the callback are taken by value because the routine outlives the call that starts
// it.
Routine NotificationsManager::RegisterAllNotifications(NotificationList notificationList,
                                                       std::function<void()> successCallback) {
    // Clearing first keeps reminders from doubling up: if the routine stops before the callback,
    // the set is not recorded and the next Awake schedules it again.
    CancelNotifications();
    co_await Until([this] { return _hasAuthorization; });
    // The map runs in ascending order of days. Scheduled on a Monday at 10:00 UTC, the texts fire
    // at that hour on Tuesday, Wednesday, Friday and the following Monday.
    for (const auto& [delay, text] : notificationList)
        RegisterNotification(device::Clock::UtcNow() + delay, text);
    if (successCallback) successCallback();
}

void NotificationsManager::RegisterNotification(device::TimePoint time, const std::string& text) {
    device::LocalNotification notification;
    notification.title = _NOTIFICATION_TITLE;
    notification.text = text;
    notification.smallIcon = SmallIcon;
    notification.largeIcon = LargeIcon;
    notification.fireTime = time;
    // The messages are longer than one line; this style lets the expanded notification show them
    // in full.
    notification.style = device::NotificationStyle::BigTextStyle;
    device::LocalNotifications::Schedule(notification, ChannelId);
    // The date as the player's phone shows it: the local calendar day of the fire time.
    const auto localOffset = device::Clock::FromUtcCivil(device::Clock::LocalNow()) - device::Clock::UtcNow();
    // The offset is local wall time read as if it were UTC, minus real UTC: 14:00 local at 12:00
    // UTC gives two hours. A fire time of 23:30 UTC is then logged under the next day's date.
    Debug::Log("Notification registered and scheduled to " +
               device::Clock::ShortDate(device::Clock::ToUtcCivil(time + localOffset)));
}

void NotificationsManager::CancelNotifications() { device::LocalNotifications::CancelAll(); }
