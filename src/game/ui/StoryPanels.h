#pragma once
// The story panels that end on their own: an incoming call picked up after 14 s, a voicemail timed by its clip,
// and a chat message whose bubble grows with its text and closes after a few seconds.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class PhoneCallPanel : public BasePanel {
    NAURO_TYPE(PhoneCallPanel, BasePanel)
public:
    static constexpr float _AUTO_PICKUP_TIME = 14.0f;

    struct PhoneCallPanelData {
        std::string callerName;
        std::string callerImage; // sprite
        static void Describe(engine::TypeBuilder<PhoneCallPanelData>& t) {
            t.Field("callerName", &PhoneCallPanelData::callerName)
                .Field("callerImage", &PhoneCallPanelData::callerImage);
        }
    };

    Ref<engine::ui::Text> callerName;
    Ref<engine::ui::Image> callerImage; // may be empty
    PhoneCallPanelData phoneCallPanelData;

    static void Describe(engine::TypeBuilder<PhoneCallPanel>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float _initPickupTime = 0.0f;
};

class VoicemailPanel : public BasePanel {
    NAURO_TYPE(VoicemailPanel, BasePanel)
public:
    struct VoicemailPanelData {
        std::string callerName;
        std::string callerImage; // sprite
        static void Describe(engine::TypeBuilder<VoicemailPanelData>& t) {
            t.Field("callerName", &VoicemailPanelData::callerName)
                .Field("callerImage", &VoicemailPanelData::callerImage);
        }
    };

    Ref<engine::ui::Text> callerName;
    Ref<engine::ui::Image> callerImage; // may be empty
    VoicemailPanelData voicemailPanelData;
    Ref<engine::ui::Text> callTime;

    static void Describe(engine::TypeBuilder<VoicemailPanel>& t);

    // "mm:ss" of the whole minutes and seconds of `seconds` (75.4 reads 01:15).
    static std::string FormatCallTime(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<engine::AudioSource> _audioSource;
    float _currentAudioTime = 0.0f;
};

class MessagePanel : public BasePanel {
    NAURO_TYPE(MessagePanel, BasePanel)
public:
    // A close sooner than this after the timer started is ignored.
    static constexpr float _CLOSE_TIME_THRESHOLD = 0.5f;

    struct MessagePanelData {
        std::string messageName;
        std::string messageText;
        float animAutoCloseTime = 5.0f;
        static void Describe(engine::TypeBuilder<MessagePanelData>& t) {
            t.Field("messageName", &MessagePanelData::messageName)
                .Field("messageText", &MessagePanelData::messageText)
                .Field("animAutoCloseTime", &MessagePanelData::animAutoCloseTime);
        }
    };

    Ref<engine::ui::Text> messageName;
    Ref<engine::ui::Text> messageText;
    Ref<engine::ui::RectTransform> background;
    MessagePanelData messagePanelData;

    static void Describe(engine::TypeBuilder<MessagePanel>& t);

    void Close() override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Routine WaitForFrameAndInit();

    float _initCloseTime = 0.0f;
    float _textInitHeight = 0.0f;
};
