/*
 * Runs the connect requests and tracks whether the social screen is open. Connect, message, invite
 * and share requests all end in the same waiting routine, which polls once per frame until the
 * plug-in is initialised or the time limit passes. Success opens the screen; failure raises an
 * event and calls the optional handler.
 */
#include "game/services/SocialNetworkPlugin.h"

#include "device/settings/Settings.h"
#include "engine/render/Rect.h"
#include "game/input/InputManager.h"

void SocialNetworkPlugin::Awake() {
    _initialized = false;
    // Kept only as a masked secret: it must never show in a log.
    _appSecret = device::Settings::GetSecret(AppSecretSetting);
}

void SocialNetworkPlugin::Connect() {
    _isConnecting = true;
    StartRoutine(ConnectWait(nullptr));
}

// Checks before its first wait, so an initialised plug-in opens the screen without losing a frame.
// Started at game time 5.0, it gives up on the first frame at or after 15.0.
Routine SocialNetworkPlugin::ConnectWait(std::function<void()> onFailed) {
    const float start = Time::time;
    for (;;) {
        if (IsInitialized()) {
            OpenSocialScreen();
            co_return;
        }
        if (Time::time - start >= _INITIALIZE_TIMEOUT) {
            Debug::LogWarning("Error initializing FB plugin.");
            // Cleared before the listeners run, so one that calls Connect again does not have its
            // new flag overwritten.
            _isConnecting = false;
            // Listeners and a waiting caller hear of the failure.
            if (EventConnectFailed.HasListeners()) EventConnectFailed.Raise();
            if (onFailed) onFailed();
            co_return;
        }
        co_await NextFrame();
    }
}

void SocialNetworkPlugin::CreateMessage(const std::string&, const std::string&, const std::vector<std::string>&) {
    Connect();
}

void SocialNetworkPlugin::ShareScreenshot(const std::string&, const std::string&, std::function<void(bool)> callback) {
    _isConnecting = true;
    // Starts the wait directly instead of through Connect, which passes no failure handler.
    StartRoutine(ConnectWait([callback] {
        if (callback) callback(false);
    }));
}

void SocialNetworkPlugin::InviteFriends(const std::vector<std::string>&) { Connect(); }

void SocialNetworkPlugin::PostUpdatePlayerProfile(const SocialProfile&) {
    if (EventConnected.HasListeners()) EventConnected.Raise();
}

void SocialNetworkPlugin::PostFriendsCallback(const std::vector<SocialProfile>&) {
    if (EventFriendsLoaded.HasListeners()) EventFriendsLoaded.Raise();
}

void SocialNetworkPlugin::UpdatePlayerProfile(const std::string& message) { (void)message.empty(); }

Routine SocialNetworkPlugin::Share(std::string, std::string, std::function<void(bool)>) {
    co_await EndOfFrame();
    _capture = std::make_unique<engine::Texture2D>(Screen::width, Screen::height, engine::TextureFormat::RGB24);
    _capture->ReadPixels(
        engine::Rect{0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, 0, 0);
    OpenSocialScreen();
}

void SocialNetworkPlugin::OpenSocialScreen() {
    // The back button is listened to just while the screen is open; closing clears this
    // subscription.
    _screenSubs.Add(InputManager::EventAndroidBack, this, &SocialNetworkPlugin::CloseSocialScreen);
    _socialScreenOpen = true;
}

void SocialNetworkPlugin::CloseSocialScreen() {
    _screenSubs.Clear();
    _socialScreenOpen = false;
}
