#include "game/ui/MediaPanels.h"

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "game/media/AudioCaller.h"
#include "game/media/MusicManager.h"
#include "game/media/VideoManager.h"

// ---- voice assistant ----

void SiriPanel::Describe(engine::TypeBuilder<SiriPanel>& t) {
    t.Field("skipButton", &SiriPanel::skipButton)
        .Field("androidVideo", &SiriPanel::androidVideo)
        .Field("iosVideo", &SiriPanel::iosVideo)
        .Field("audioCaller", &SiriPanel::audioCaller)
        .Field("videoPlayer", &SiriPanel::videoPlayer);
    t.Method("PreloadAndPlay", &SiriPanel::PreloadAndPlay);
}

void SiriPanel::OnEnable() {
    _closeScheduled = false;
    // The narration source of an earlier showing stands at its end: it would close this showing at once.
    source = {};
    if (!audioCaller) return;
    ClearGLRenderTexture();
    clip = androidVideo;
    PreloadAndPlay();
}

void SiriPanel::OnDisable() {
    // A close still pending from this showing would close the next part's panel-closed wait instead.
    CancelInvoke("Close");
    if (videoPlayer) videoPlayer->EventPrepareCompleted.Remove(_prepareToken);
}

void SiriPanel::ClearGLRenderTexture() {
    engine::RenderTexture* target = videoPlayer ? videoPlayer->targetTexture.Get() : nullptr;
    if (target) {
        engine::RenderTexture::SetActive(target);
        engine::GL::Clear(true, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
        engine::RenderTexture::SetActive(nullptr);
    }
    Debug::Log("GL RenderTexture Cleared!");
}

void SiriPanel::PreloadAndPlay() {
    if (!videoPlayer) return;
    videoPlayer->SetEnabled(true);
    videoPlayer->SetClip(clip);
    videoPlayer->EventPrepareCompleted.Remove(_prepareToken);
    // A player that is already prepared (one outside the panel keeps its state between showings) would report no
    // second preparation: each showing prepares the clip afresh and plays it from its start.
    if (videoPlayer->IsPrepared()) videoPlayer->Stop();
    Ref<SiriPanel> self = this;
    _prepareToken = videoPlayer->EventPrepareCompleted.Add([self](engine::VideoPlayer& player) {
        if (self) self->PlayNewClip(player);
    });
    videoPlayer->Prepare();
}

void SiriPanel::PlayNewClip(engine::VideoPlayer& player) {
    player.SetEnabled(true);
    player.audioOutputMode = engine::VideoAudioOutputMode::None;
    int narration = 3;
    if (player.GetClip() == androidVideo)
        narration = 0;
    else if (player.GetClip() == iosVideo)
        narration = 1;
    player.Play();
    if (!audioCaller) return;
    audioCaller->Play(narration);
    source = audioCaller->GetAudioSource(0);
}

void SiriPanel::Update() {
    if (engine::Input::TouchCount() > 0 && skipButton) skipButton->SetActive(true);
    if (!source || _closeScheduled) return;
    const engine::AudioClip* narration = source->GetClip();
    // The source stands at its clip's end, or (as this audio layer reports a finished clip) has stopped there
    // by itself. Either way the panel closes once per showing.
    const bool atEnd =
        narration && (source->GetTime() >= narration->length || (!source->IsPlaying() && !source->IsPaused()));
    if (atEnd) {
        _closeScheduled = true;
        CancelInvoke("Close");
        Invoke("Close", 0.2f);
    }
}

// ---- free audio ----

void CustomAudioPanel::Describe(engine::TypeBuilder<CustomAudioPanel>& t) {
    t.Field("skipEpisodePartAfterTime", &CustomAudioPanel::skipEpisodePartAfterTime);
}

void CustomAudioPanel::Awake() { _audioSource = GetComponent<engine::AudioSource>(); }

void CustomAudioPanel::OnEnable() {
    _audioStartTime = Time::time;
    _eventAlreadySent = false;
}

void CustomAudioPanel::Update() {
    const float elapsed = Time::time - _audioStartTime;
    if (!_eventAlreadySent && skipEpisodePartAfterTime > 0.0f && elapsed >= skipEpisodePartAfterTime) {
        if (EventPanelClosed.HasListeners()) EventPanelClosed.Raise();
        _eventAlreadySent = true;
    }
    const engine::AudioClip* clip = _audioSource ? _audioSource->GetClip() : nullptr;
    if (clip && clip->length <= elapsed) Close();
}

void CustomAudioPanel::Close() {
    GetGameObject().SetActive(false);
    if (!_eventAlreadySent && EventPanelClosed.HasListeners()) EventPanelClosed.Raise();
}

// ---- music video ----

void ITunesPlayerPanel::Describe(engine::TypeBuilder<ITunesPlayerPanel>& t) {
    t.Field("videoClip", &ITunesPlayerPanel::videoClip).Field("audioClip", &ITunesPlayerPanel::audioClip);
    t.Method("DelayedStart", &ITunesPlayerPanel::DelayedStart).Method("PlayLaugh", &ITunesPlayerPanel::PlayLaugh);
}

void ITunesPlayerPanel::Awake() {
    _videoManager = engine::FindObjectOfType<VideoManager>();
    _musicManager = engine::FindObjectOfType<MusicManager>();
    // The panel's own sound player when it has one: "the first in the scene" would be any of many callers.
    _audioCaller = GetComponentInChildren<AudioCaller>(true);
    if (!_audioCaller) _audioCaller = engine::FindObjectOfType<AudioCaller>();
}

void ITunesPlayerPanel::OnEnable() { Invoke("DelayedStart", 0.1f); }

void ITunesPlayerPanel::DelayedStart() {
    if (_videoManager) {
        _videoManager->PlayNewClip(videoClip, false, true, EpisodePart::VideoFadeType::None);
        if (_videoManager->background) _videoManager->background->SetEnabled(false);
    }
    if (_musicManager) _musicManager->PlayMusic(audioClip);
    Invoke("PlayLaugh", 8.9f);
}

void ITunesPlayerPanel::PlayLaugh() {
    if (_audioCaller) _audioCaller->Play(0);
}

void ITunesPlayerPanel::OnDisable() {
    if (IsInvoking("DelayedStart")) CancelInvoke("DelayedStart");
    if (_videoManager) _videoManager->ForceVideoEnded();
}
