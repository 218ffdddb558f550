#pragma once
// The Android bridge stand-in: runtime permissions (answered later, as the runner decides), toasts, the
// locale's country, haptic pulses, the activity and intents behind the settings screen, and messages
// back to scene objects by name. Everything it is asked to do is recorded for tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace device {

enum class PermissionAnswer { Grant, Deny, NoAnswer };

struct StartedActivity {
    std::string action;
    std::string data; // the intent's uri, e.g. "package:com.example"
    std::vector<std::string> categories;
    int flags = 0;
};

struct ObjectMessage {
    std::string object;
    std::string method;
    std::string message;
    bool operator==(const ObjectMessage&) const = default;
};

struct HapticPulse {
    bool defaultLength = true;
    int milliseconds = 0; // when not the default length
};

struct AndroidRecord {
    std::vector<std::string> permissionRequests;
    std::vector<std::string> toasts;
    std::vector<StartedActivity> activitiesStarted;
    std::vector<HapticPulse> haptics;
    std::vector<ObjectMessage> messagesDelivered;
};

class Android {
public:
    static constexpr const char* CameraPermission = "android.permission.CAMERA";
    static constexpr const char* ApplicationDetailsSettings = "android.settings.APPLICATION_DETAILS_SETTINGS";
    // The engine's Android player class; its static field "currentActivity" is the game's activity.
    static constexpr const char* PlayerClass = "com.nauroar.engine.NauroPlayer";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Shows the system's dialog: the answer the runner set arrives at a later Update, never within this call.
    static void RequestUserPermission(const std::string& permission);
    static void ShowToast(const std::string& text); // short duration, on the UI thread
    // Upper-case ISO country of the default locale ("US" for en_US.UTF-8), empty when the locale has none.
    static std::string DefaultCountryCode();
    static void Vibrate();
    static void Vibrate(int milliseconds);
    static std::string PackageName();

    using MessageSink =
        std::function<void(const std::string& object, const std::string& method, const std::string& message)>;
    // The program wires this to the engine's SendMessage by object name.
    static void SetMessageSink(MessageSink sink);
    // Queued and delivered at the next Update, on the main thread, as the phone delivers them.
    static void SendMessageToObject(const std::string& object, const std::string& method, const std::string& message);

    // Once per frame: delivers permission answers and queued messages.
    static void Update();

    // Runner controls.
    static void SetPermissionAnswer(const std::string& permission, PermissionAnswer answer);
    static void SetPermissionGranted(const std::string& permission, bool granted);
    static void SetCountryCode(std::optional<std::string> country); // overrides the process locale
    static void SetPackageName(const std::string& name);

    static AndroidRecord Record();
    // Forgets permissions, answers, records, queued messages and the Java side's objects (not the sink).
    static void Reset();

    static std::string CountryFromLocaleName(const std::string& locale);
};

} // namespace device
