#pragma once
// The story panels built on sound and video: the voice-assistant video with its narration, the free audio
// panel that may hand the episode on before its clip ends, and the full-screen music video.
#include "engine/audio/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "game/ui/BasePanel.h"

class AudioCaller;
class MusicManager;
class VideoManager;

class SiriPanel : public BasePanel {
    NAURO_TYPE(SiriPanel, BasePanel)
public:
    Ref<GameObject> skipButton;
    engine::VideoClip* androidVideo = nullptr;
    engine::VideoClip* iosVideo = nullptr;
    Ref<AudioCaller> audioCaller; // narration: asset 0 for the android video, 1 for the iOS one, 3 otherwise
    Ref<engine::VideoPlayer> videoPlayer;
    engine::VideoClip* clip = nullptr;
    Ref<engine::AudioSource> source;

    static void Describe(engine::TypeBuilder<SiriPanel>& t);

    void PreloadAndPlay();
    void PlayNewClip(engine::VideoPlayer& player);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ClearGLRenderTexture();

    engine::EventToken _prepareToken = 0;
    bool _closeScheduled = false;
};

class CustomAudioPanel : public BasePanel {
    NAURO_TYPE(CustomAudioPanel, BasePanel)
public:
    // Seconds after which the episode moves on while the clip goes on; only a value above 0 acts.
    float skipEpisodePartAfterTime = 0.0f;

    static void Describe(engine::TypeBuilder<CustomAudioPanel>& t);

    void Close() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<engine::AudioSource> _audioSource;
    float _audioStartTime = 0.0f;
    bool _eventAlreadySent = false;
};

class ITunesPlayerPanel : public BasePanel {
    NAURO_TYPE(ITunesPlayerPanel, BasePanel)
public:
    engine::VideoClip* videoClip = nullptr;
    engine::AudioClip* audioClip = nullptr;

    static void Describe(engine::TypeBuilder<ITunesPlayerPanel>& t);

    void DelayedStart();
    void PlayLaugh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VideoManager> _videoManager;
    Ref<MusicManager> _musicManager;
    Ref<AudioCaller> _audioCaller;
};
