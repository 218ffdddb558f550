/*
 * Times three kinds of story panel and closes each from its own Update. The call compares the
 * clock with its start time, the voicemail adds up frame times against its clip's length, and the
 * message counts from a start time that its set-up routine resets once the text is in place. Each
 * OnEnable restarts the timer, so a later showing gets its full time.
 */
#include "game/ui/StoryPanels.h"

#include <cmath>
#include <cstdio>

// ---- phone call ----

void PhoneCallPanel::Describe(engine::TypeBuilder<PhoneCallPanel>& t) {
    t.Field("callerName", &PhoneCallPanel::callerName)
        .Field("callerImage", &PhoneCallPanel::callerImage)
        .Field("phoneCallPanelData", &PhoneCallPanel::phoneCallPanelData);
}

void PhoneCallPanel::Awake() {
    if (callerName) callerName->SetText(phoneCallPanelData.callerName);
    if (callerImage) callerImage->SetSprite(phoneCallPanelData.callerImage);
    _initPickupTime = Time::time;
}

void PhoneCallPanel::OnEnable() { _initPickupTime = Time::time; }

void PhoneCallPanel::Update() {
    if (Time::time - _initPickupTime >= _AUTO_PICKUP_TIME) Close();
}

// ---- voicemail ----

void VoicemailPanel::Describe(engine::TypeBuilder<VoicemailPanel>& t) {
    t.Field("callerName", &VoicemailPanel::callerName)
        .Field("callerImage", &VoicemailPanel::callerImage)
        .Field("voicemailPanelData", &VoicemailPanel::voicemailPanelData)
        .Field("callTime", &VoicemailPanel::callTime);
}

std::string VoicemailPanel::FormatCallTime(float seconds) {
    // Negative input counts as 0 and hours are dropped: 3725.9 becomes 3725, then 62 % 60 = 2 and
    // 3725 % 60 = 5, giving 02:05.
    const long long whole = static_cast<long long>(std::floor(std::max(0.0f, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

void VoicemailPanel::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (callerName) callerName->SetText(voicemailPanelData.callerName);
    if (callerImage) callerImage->SetSprite(voicemailPanelData.callerImage);
}

void VoicemailPanel::OnEnable() { _currentAudioTime = 0.0f; }

void VoicemailPanel::Update() {
    _currentAudioTime += Time::deltaTime;
    const engine::AudioClip* clip = _audioSource ? _audioSource->GetClip() : nullptr;
    // With no source or no clip the panel does not close here, and the counter runs on.
    if (clip && _currentAudioTime >= clip->length) Close();
    if (callTime) callTime->SetText(FormatCallTime(_currentAudioTime));
}

// ---- message ----

void MessagePanel::Describe(engine::TypeBuilder<MessagePanel>& t) {
    t.Field("messageName", &MessagePanel::messageName)
        .Field("messageText", &MessagePanel::messageText)
        .Field("background", &MessagePanel::background)
        .Field("messagePanelData", &MessagePanel::messagePanelData);
}

void MessagePanel::OnEnable() { _initCloseTime = Time::time; }

void MessagePanel::Start() { StartRoutine(WaitForFrameAndInit()); }

// Finds how much the real text makes the label grow by taking its height before and after the text
// is set. Each reading comes after a wait for the next frame and its end, which gives the layout
// time to settle.
Routine MessagePanel::WaitForFrameAndInit() {
    co_await NextFrame();
    co_await EndOfFrame();
    auto* textRect = messageText ? messageText->GetComponent<engine::ui::RectTransform>() : nullptr;
    _textInitHeight = textRect ? textRect->GetSizeDelta().y : 0.0f;
    if (messageName) messageName->SetText(messagePanelData.messageName);
    if (messageText) messageText->SetText(messagePanelData.messageText);
    co_await NextFrame();
    co_await EndOfFrame();
    const float growth = (textRect ? textRect->GetSizeDelta().y : 0.0f) - _textInitHeight;
    // If the label goes from 40 to 100, growth is 60 and a background 120 high becomes 180. A
    // shorter text leaves the background unchanged.
    if (growth > 0.0f && background) {
        const Vector2 size = background->GetSizeDelta();
        background->SetSizeDelta(Vector2(size.x, size.y + growth));
    }
    _initCloseTime = Time::time;
}

void MessagePanel::Update() {
    if (Time::time - _initCloseTime >= messagePanelData.animAutoCloseTime) Close();
}

void MessagePanel::Close() {
    // Holds for the automatic close too: with animAutoCloseTime at 0.2, Update calls this from 0.2
    // s on, but the panel closes only once 0.5 s have passed.
    if (Time::time - _initCloseTime < _CLOSE_TIME_THRESHOLD) return;
    BasePanel::Close();
}
