#pragma once
// The social-network plug-in. Without the network's library every operation does only its own part: a
// connect waits 10 s of game time for an initialisation that never comes and gives up (raising
// EventConnectFailed), and share, invite, like and message requests only start that connect.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "game/services/PluginsController.h"
#include "game/services/SocialProfile.h"

class SocialNetworkPlugin : public BasePlugin {
    NAURO_TYPE(SocialNetworkPlugin, BasePlugin)
public:
    static inline engine::Event<> EventConnected;
    static inline engine::Event<> EventConnectFailed;
    static inline engine::Event<> EventFriendsLoaded;
    static inline engine::Event<bool> EventLiked;

    // The maker's application identifier on the social network.
    static constexpr const char* _TAVLOSTUDIOS_FACEBOOK_ID = "104729104729104";
    static constexpr float _INITIALIZE_TIMEOUT = 10.0f;
    // The settings entry of the application secret (client apps should leave it empty; nothing reads it).
    static constexpr const char* AppSecretSetting = "SOCIAL_APP_SECRET";

    std::string facebook_wp_app_url;
    std::vector<std::string> facebook_premissions;

    static void Describe(engine::TypeBuilder<SocialNetworkPlugin>& t) {
        t.Field("facebook_wp_app_url", &SocialNetworkPlugin::facebook_wp_app_url)
            .Field("facebook_premissions", &SocialNetworkPlugin::facebook_premissions);
    }

    static SocialNetworkPlugin* Instance() { return LookUpPlugin(_instance); }
    static bool UsingFacebook() { return false; }

    bool IsInitialized() const override { return false; }
    bool Connected() const { return false; }
    bool SocialScreenOpen() const { return _socialScreenOpen; }
    bool IsConnecting() const { return _isConnecting; }

    virtual void Connect();
    void Disconnect() {}
    void LikeCheck() { Connect(); }
    void CreateMessage(const std::string& title, const std::string& message, const std::vector<std::string>& receivers);
    // The callback hears false when the connect gives up.
    void ShareScreenshot(const std::string& caption, const std::string& imageName, std::function<void(bool)> callback);
    void InviteFriends(const std::vector<std::string>& friendList);
    virtual void PostUpdatePlayerProfile(const SocialProfile& profile);
    virtual void PostFriendsCallback(const std::vector<SocialProfile>& profiles);

protected:
    void Awake() override;
    void Start() override { (void)IsInitialized(); }

private:
    Routine ConnectWait(std::function<void()> onFailed);
    Routine Share(std::string text, std::string imageName, std::function<void(bool)> callback);
    void UpdatePlayerProfile(const std::string& message);
    void OpenSocialScreen();
    void CloseSocialScreen();

    bool _initialized = false;
    bool _socialScreenOpen = false;
    bool _isConnecting = false;
    std::string _appSecret;
    std::unique_ptr<engine::Texture2D> _capture;
    Subscriptions _screenSubs{this};
    static inline Ref<SocialNetworkPlugin> _instance;
};
