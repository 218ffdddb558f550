#pragma once
// The advertising plug-in. Without an advertising library it only keeps the banner status it is asked for;
// videos are never available.
#include <string>

#include "game/services/PluginsController.h"

class AdvertisingPlugin : public BasePlugin {
    NAURO_TYPE(AdvertisingPlugin, BasePlugin)
public:
    enum class BANNER { DISABLED = 0, TOP = 1, BOTTOM = 2 };

    static inline engine::Event<> VideoCompleted;
    static inline engine::Event<> VideoClosed;
    static inline engine::Event<bool> AdStatusChanged;

    // The advertising networks' ids; no operation reads them.
    std::string vungle_AndroidID, vungle_iOSID, vungle_WPID, AdColony_ZoneID, AdColony_ID, WSA_BannerAppID,
        WSA_VideoAppID, WSA_BannerAdID, WSA_VideoAdID, HeyZap_ID, YouTube_Video_URL;

    static void Describe(engine::TypeBuilder<AdvertisingPlugin>& t);

    static AdvertisingPlugin* Instance() { return LookUpPlugin(_instance); }

    bool IsInitialized() const override { return _pluginsInitialized; }
    BANNER BannerStatus() const { return _bannerStatus; }
    void DisplayBanner(bool top);
    void UndisplayBanner() { (void)IsInitialized(); }
    bool VideoAvailable() const { return false; }
    void DisplayVideo() { (void)IsInitialized(); }

protected:
    void Awake() override;
    void Start() override { _pluginsInitialized = true; }
    void Update() override;

private:
    std::string _gameVersion;
    bool _MicrosoftVideoAdAvailable = false;
    BANNER _bannerStatus = BANNER::DISABLED;
    bool _pluginsInitialized = false;
    static inline Ref<AdvertisingPlugin> _instance;
};
