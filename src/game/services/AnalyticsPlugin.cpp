/*
 * Numbers and sends custom events, and finds the player's country on the side. RegisterEvent
 * starts GetIP while the country is unknown and no lookup is running; GetIP stores the country and
 * then calls RegisterEvent itself for the session event. A failed lookup leaves the country empty,
 * so the next event sent tries again.
 */
#include "game/services/AnalyticsPlugin.h"

#include <nlohmann/json.hpp>

#include "device/http/Http.h"
#include "device/reachability/Reachability.h"
#include "device/settings/Settings.h"

void AnalyticsPlugin::RegisterEvent(const std::string& eventTag, Parameters dictionary) {
    if (_country.empty() && !_lookup.IsRunning() && GetGameObject().IsActiveInHierarchy())
        _lookup = StartRoutine(GetIP());
    // Replaces an entry of that name from the caller; after Awake the first event carries 1.
    dictionary[_EVENT_COUNTER] = std::int64_t{_eventCounter};
    ++_eventCounter;
    device::EngineAnalytics::CustomEvent(eventTag, dictionary);
}

Routine AnalyticsPlugin::GetIP() {
    if (!device::Reachability::IsReachable()) co_return;
    co_await EndOfFrame();
    std::string base = device::Settings::Get(GeolocationSetting, DefaultGeolocationUrl);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::unique_ptr<device::HttpRequest> request = device::Http::Get(base + "/json");
    co_await Until([&request] { return request->isDone(); });
    if (!request->error().empty()) co_return;
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object test below.
    const nlohmann::json reply = nlohmann::json::parse(request->text(), nullptr, false);
    if (!reply.is_object() || !reply.contains(_COUNTRY) || !reply[_COUNTRY].is_string() ||
        reply[_COUNTRY].get<std::string>().empty()) {
        Debug::LogWarning("AnalyticsPlugin: the geolocation reply holds no country; it is asked again later.");
        co_return;
    }
    // Stored before the call below, which would otherwise see an unknown country.
    _country = reply[_COUNTRY].get<std::string>();
    RegisterEvent(_EVENT_SESSION_INFO, {{_COUNTRY, _country}});
}
