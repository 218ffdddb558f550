/*
 * Keeps one process-wide list of channels and scheduled notifications and mirrors it to a JSON
 * file. Open chooses the file and loads it, while UseInMemory leaves the path empty so that
 * nothing is written. Each change is made under the state's mutex and then passed to Persist,
 * which rewrites the whole document; readers get copies or text built under the same mutex.
 * Nothing here delivers a notification or drops it when its fireTime passes.
 */
#include "device/notifications/LocalNotifications.h"

#include "device/common/Files.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace device {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The mutex guards every other field. It is not recursive, so helpers such as Persist expect the
// caller to hold it and do not lock it themselves.
struct NotificationState {
    std::mutex mutex;
    fs::path file;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    int nextId = 1;
};

NotificationState& State() {
    static NotificationState state;
    return state;
}

// Cuts off anything finer than a millisecond: 1500 microseconds after the epoch becomes 1, so a
// reloaded fireTime can differ slightly from the one scheduled.
std::int64_t ToMs(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The keys must match those FromJson reads. The time is written twice: fireTime is for people
// reading the file, and only fireTimeMs is loaded back.
Json ToJson(const NotificationState& s) {
    Json channels = Json::array();
    for (const auto& c : s.channels)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration},
                            {"lockScreenVisibility", c.lockScreenVisibility}});
    Json notifications = Json::array();
    for (const auto& n : s.scheduled)
        notifications.push_back({{"id", n.id},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"smallIcon", n.smallIcon},
                                 {"largeIcon", n.largeIcon},
                                 {"fireTime", Clock::FormatIso8601(n.fireTime)},
                                 {"fireTimeMs", ToMs(n.fireTime)},
                                 {"style", n.style == NotificationStyle::BigTextStyle ? "BigTextStyle" : "None"},
                                 {"channel", n.channel}});
    return {{"nextId", s.nextId}, {"channels", channels}, {"notifications", notifications}};
}

// Throws nlohmann's exceptions on a broken document; the caller turns them into a logged error.
void FromJson(const Json& doc, NotificationState& s) {
    // at() throws when a key is missing and get() when a type does not fit, so one bad entry
    // rejects the whole document. Entries are appended as they are read, which is why Open clears
    // the lists beforehand and again after a failure.
    s.nextId = doc.at("nextId").get<int>();
    for (const auto& c : doc.at("channels")) {
        s.channels.push_back(
            {c.at("id").get<std::string>(), c.at("name").get<std::string>(), c.at("description").get<std::string>(),
             static_cast<NotificationImportance>(c.at("importance").get<int>()), c.at("canBypassDnd").get<bool>(),
             c.at("canShowBadge").get<bool>(), c.at("enableLights").get<bool>(), c.at("enableVibration").get<bool>(),
             c.at("lockScreenVisibility").get<int>()});
    }
    for (const auto& n : doc.at("notifications")) {
        LocalNotification note;
        note.id = n.at("id").get<int>();
        note.title = n.at("title").get<std::string>();
        note.text = n.at("text").get<std::string>();
        note.smallIcon = n.at("smallIcon").get<std::string>();
        note.largeIcon = n.at("largeIcon").get<std::string>();
        note.fireTime = TimePoint(std::chrono::milliseconds(n.at("fireTimeMs").get<std::int64_t>()));
        // Any other text loads as None rather than failing.
        note.style = n.at("style").get<std::string>() == "BigTextStyle" ? NotificationStyle::BigTextStyle
                                                                        : NotificationStyle::None;
        note.channel = n.at("channel").get<std::string>();
        s.scheduled.push_back(std::move(note));
    }
}

// A failed write is logged and not passed on, so callers still succeed; the next change tries
// again with the full state.
void Persist(const NotificationState& s) {
    if (s.file.empty()) return;
    const std::string error = WriteFileAtomically(s.file, ToJson(s).dump(2) + "\n");
    if (!error.empty()) engine::Debug::LogError("Notifications: " + error + "; the schedule is kept in memory.");
}

} // namespace

fs::path LocalNotifications::FileName(const fs::path& saveFolder) { return saveFolder / "notifications.json"; }

// Replaces whatever was loaded before. The path is stored before reading, so when the file is
// missing the first later change creates it.
void LocalNotifications::Open(const fs::path& file) {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = file;
    s.channels.clear();
    s.scheduled.clear();
    s.nextId = 1;
    const auto text = ReadWholeFile(file);
    if (!text) return;
    try {
        FromJson(Json::parse(*text), s);
    } catch (const std::exception& e) {
        // FromJson may have stopped halfway, with nextId and some entries already set, so
        // everything goes back to the empty state.
        s.channels.clear();
        s.scheduled.clear();
        s.nextId = 1;
        // Moving the broken file away keeps its contents from being overwritten by the next
        // Persist. An empty path means it could not be moved.
        const fs::path moved = MoveAside(file);
        engine::Debug::LogError("Notifications: " + file.string() + " could not be read (" + e.what() + "); " +
                                (moved.empty() ? "it is left in place" : "it was moved aside to " + moved.string()) +
                                " and the schedule starts empty.");
    }
}

void LocalNotifications::UseInMemory() {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    s.channels.clear();
    s.scheduled.clear();
    s.nextId = 1;
}

// Registering an id again replaces the old channel and puts the new one at the end of the list.
// Scheduled notifications refer to channels by id alone, so they are not touched.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    s.channels.push_back(channel);
    Persist(s);
}

// The id and channel fields of the notification passed in are overwritten. The fire time is not
// checked, so one in the past is stored too.
int LocalNotifications::Schedule(LocalNotification notification, const std::string& channel) {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channel; });
    // Android drops a notification posted to a channel nobody registered; keep it, but say so.
    if (!known)
        engine::Debug::LogWarning("Notifications: channel \"" + channel + "\" is not registered; \"" +
                                  notification.title + "\" would not be shown on a phone.");
    // With nextId at 1, the first notification gets 1 and the next gets 2. The counter is saved
    // with the list, so numbering goes on after a restart.
    notification.id = s.nextId++;
    notification.channel = channel;
    s.scheduled.push_back(std::move(notification));
    Persist(s);
    // The argument has been moved from, so the id is read from the stored copy; the lock is still
    // held, so the last entry is this one.
    return s.scheduled.back().id;
}

void LocalNotifications::CancelAll() {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    // nextId and the channels stay as they are: after ids 1 to 3 are cancelled, the next
    // notification gets 4.
    s.scheduled.clear();
    Persist(s);
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    return s.channels;
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    return s.scheduled;
}

// Each line has the form #id time [channel] "title": text, in the order of scheduling; an empty
// schedule gives an empty string.
std::string LocalNotifications::Describe() {
    NotificationState& s = State();
    std::lock_guard lock(s.mutex);
    std::string out;
    for (const auto& n : s.scheduled)
        out += "#" + std::to_string(n.id) + " " + Clock::FormatIso8601(n.fireTime) + " [" + n.channel + "] \"" +
               n.title + "\": " + n.text + "\n";
    return out;
}

} // namespace device
