#pragma once
// The plug-in that sends custom events to the engine's analytics service, each numbered by a running
// counter, and looks up the player's country once to send "session_info". The content-bundle loader waits
// for it to exist before downloading.
#include <map>
#include <string>

#include "device/analytics/Analytics.h"
#include "game/services/PluginsController.h"

class AnalyticsPlugin : public BasePlugin {
    NAURO_TYPE(AnalyticsPlugin, BasePlugin)
public:
    using Parameters = std::map<std::string, device::AnalyticsValue>;

    static constexpr const char* _EVENT_SESSION_INFO = "session_info";
    static constexpr const char* _COUNTRY = "country";
    static constexpr const char* _EVENT_COUNTER = "event_counter";
    // The settings entry holding the geolocation service's base address (it answers GET "/json").
    static constexpr const char* GeolocationSetting = "GEOLOCATION_URL";
    static constexpr const char* DefaultGeolocationUrl = "https://ipinfo.io";

    // Empty without a registry or without an analytics plug-in registered.
    static AnalyticsPlugin* Instance() { return LookUpPlugin(_instance); }

    bool IsInitialized() const override { return true; }
    // The player's country as the geolocation service names it; empty until known.
    const std::string& Country() const { return _country; }
    // Whether a country lookup is under way.
    bool LookingUp() const { return _lookup.IsRunning(); }
    // Sends eventTag with the parameters and "event_counter"; starts the country lookup while the country
    // is unknown.
    virtual void RegisterEvent(const std::string& eventTag, Parameters dictionary = {});

protected:
    void Awake() override { _eventCounter = 1; }
    Routine GetIP();

private:
    int _eventCounter = 0;
    std::string _country;
    // One lookup at a time: each finished lookup sends its own "session_info".
    RoutineHandle _lookup;
    static inline Ref<AnalyticsPlugin> _instance;
};
