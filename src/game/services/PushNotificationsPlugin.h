#pragma once
// The push-notification plug-in: registers the device with the notification hub's REST interface (a template
// registration keyed by the platform id the maker's Android library obtains), deletes that registration,
// asks the hub to send template notifications to a tag expression, and schedules local notifications
// through the library. Hub requests are signed with a shared-access signature from the hub's connection
// string, a secret read from the settings and never logged.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/android/JavaBridge.h"
#include "device/clock/Clock.h"
#include "device/http/HttpRequest.h"
#include "game/services/BDictionary.h"
#include "game/services/PluginsController.h"

class PushNotificationsPlugin : public BasePlugin {
    NAURO_TYPE(PushNotificationsPlugin, BasePlugin)
public:
    using Callback = std::function<void(bool, std::string)>;

    static constexpr const char* RegistrationPref = "RegistrationNotification";
    static constexpr const char* HubNameSetting = "NOTIFICATION_HUB_NAME";
    // Replaces the hub address derived from the connection string (a private endpoint or a local stand-in).
    static constexpr const char* HubUrlSetting = "NOTIFICATION_HUB_URL";
    static constexpr float PlatformIdTimeout = 10.0f;
    static constexpr const char* NoPlatformIdMessage = "No platform id from the push service within 10 seconds";

    // The hub's name (the path segment after the namespace address); the settings entry overrides it.
    std::string azure_name;
    std::string _DEFAULT_COLOR = "000000";
    std::string _DEFAULT_SOUND;

    static void Describe(engine::TypeBuilder<PushNotificationsPlugin>& t);

    // The registry's push plug-in, set up; a destroyed one counts as none.
    static PushNotificationsPlugin* Instance();

    bool IsInitialized() const override { return _initialized; }

    // Callback: (true, registration id) or (false, the hub's reply or why it failed). Nothing when not set up.
    void RegisterPushNotifications(const std::string& userID, Callback callback, const std::vector<std::string>& tags);
    void UnregisterPushNotifications(Callback callback);
    // Sends the template notification (title, message, sound, time, id, color, bigimage, largeicon) to tags.
    void SendRemoteNotification(const std::string& tags, const BDictionary::Value& notification, Callback callback);

    void SendLocalNotification(std::int32_t notificationID, const std::string& message, device::TimePoint time);
    void SendLocalNotification(std::int32_t notificationID, const std::string& message, device::TimePoint time,
                               const std::string& soundName);
    void SendLocalNotification(std::int32_t notificationID, const std::string& message, const std::string& largeIcon,
                               const std::string& bigImage, device::TimePoint time, const std::string& soundName,
                               const std::string& iconColor);
    void CancelAllNotifications();
    void CancelNotification(std::int32_t notificationID);

    // The Android library's answer to the registration request.
    void PushNotificationRegistered(std::string platformID) { _platformID = std::move(platformID); }

    // Base64 of HMAC-SHA256 over secretValue, keyed with secretKey's own bytes.
    static std::string HMACSHA256(const std::string& secretKey, const std::string& secretValue);

    // The registration body for the hub (exposed for tests).
    static std::string RegistrationXml(const std::string& tagsText, const std::string& platformID);
    // The "Authorization" header value for a request URL expiring at `expiry` (Unix seconds).
    std::string SharedAccessSignature(const std::string& url, std::int64_t expiry) const;
    const std::string& HubUrl() const { return _url; }
    const std::string& RegistrationID() const { return _registrationID; }

protected:
    void Awake() override { Init(); }
    void OnApplicationPause(bool) override;
    virtual void Init();

private:
    struct Reply {
        long code = 0;
        std::string text;
    };
    Routine Register(std::string userID, std::vector<std::string> tags, Callback callback);
    Routine Unregister(Callback callback);
    Routine Send(std::string tags, std::string body, Callback callback);
    // Sends a signed hub request and waits for its reply.
    Routine HubRequest(std::string pathAndQuery, device::HttpMethod method, device::HttpHeaders headers,
                       std::string body, std::string contentType, Reply& reply);
    void ClearNotifications();
    // An Android array of strings holding each text (for library calls that take one).
    static device::JavaValue ConvertToStringJNIArray(const std::vector<std::string>& texts) { return texts; }

    std::string _url;
    std::string _keyName;
    std::string _keyValue;
    std::string _platformID;
    std::string _registrationID;
    bool _initialized = false;
    device::JavaObject _plugin;
    static inline Ref<PushNotificationsPlugin> _instance;
};
