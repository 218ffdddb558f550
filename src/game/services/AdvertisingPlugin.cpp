/*
 * Exposes the advertising ids and a video URL as named fields, sets the starting state in Awake
 * and records which banner position was asked for. Update raises the status event with false while
 * it has listeners.
 */
#include "game/services/AdvertisingPlugin.h"

void AdvertisingPlugin::Describe(engine::TypeBuilder<AdvertisingPlugin>& t) {
    t.Field("vungle_AndroidID", &AdvertisingPlugin::vungle_AndroidID)
        .Field("vungle_iOSID", &AdvertisingPlugin::vungle_iOSID)
        .Field("vungle_WPID", &AdvertisingPlugin::vungle_WPID)
        .Field("AdColony_ZoneID", &AdvertisingPlugin::AdColony_ZoneID)
        .Field("AdColony_ID", &AdvertisingPlugin::AdColony_ID)
        .Field("WSA_BannerAppID", &AdvertisingPlugin::WSA_BannerAppID)
        .Field("WSA_VideoAppID", &AdvertisingPlugin::WSA_VideoAppID)
        .Field("WSA_BannerAdID", &AdvertisingPlugin::WSA_BannerAdID)
        .Field("WSA_VideoAdID", &AdvertisingPlugin::WSA_VideoAdID)
        .Field("HeyZap_ID", &AdvertisingPlugin::HeyZap_ID)
        .Field("YouTube_Video_URL", &AdvertisingPlugin::YouTube_Video_URL);
}

void AdvertisingPlugin::Awake() {
    _pluginsInitialized = false;
    _MicrosoftVideoAdAvailable = false;
    _bannerStatus = BANNER::DISABLED;
    _gameVersion = "1.0.0";
}

void AdvertisingPlugin::Update() {
    if (AdStatusChanged.HasListeners()) AdStatusChanged.Raise(false);
}

void AdvertisingPlugin::DisplayBanner(bool top) {
    // A request made while IsInitialized() is false is dropped, not queued, and the earlier status
    // stays. Otherwise true selects TOP and false BOTTOM.
    if (IsInitialized()) _bannerStatus = top ? BANNER::TOP : BANNER::BOTTOM;
}
