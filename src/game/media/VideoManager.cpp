/*
 * Plays one video at a time, fullscreen or in a corner, under a black cover whose transparency
 * makes the fades. PlayNewClip sets up the outputs, starts the player and turns play mode on;
 * Update then moves the cover and watches the clock. The player's end event, the time limit and a
 * missing clip all lead to ForceVideoEnded, which hides everything and raises EventVideoEnded if
 * play mode was on. PreloadAndPlayNewClip takes a detour, storing its arguments until the player
 * reports that the clip is prepared.
 */
#include "game/media/VideoManager.h"

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

void VideoManager::Describe(engine::TypeBuilder<VideoManager>& t) {
    t.Field("videoPlayer", &VideoManager::videoPlayer)
        .Field("fullscreenVideoRenderTexture", &VideoManager::fullscreenVideoRenderTexture)
        .Field("cornerVideoRenderTexture", &VideoManager::cornerVideoRenderTexture)
        .Field("skipButton", &VideoManager::skipButton)
        .Field("background", &VideoManager::background)
        .Field("fadeForeground", &VideoManager::fadeForeground)
        .Field("fadeTime", &VideoManager::fadeTime)
        .Field("fadeOutThresholdTime", &VideoManager::fadeOutThresholdTime);
    t.Method("ForceVideoEnded", &VideoManager::ForceVideoEnded)
        .Method("ClearGLRenderTexture", &VideoManager::ClearGLRenderTexture);
}

namespace {
template <class C>
void SetComponentEnabled(const Ref<C>& c, bool enabled) {
    // References left unset are skipped, so a scene may leave out some of these parts.
    if (c) c->SetEnabled(enabled);
}
} // namespace

void VideoManager::Awake() {
    if (skipButton) skipButton->SetActive(false);
    // The source sits on the player's own object. PlayNewClip routes the video's sound to it.
    if (videoPlayer) _videoAudioSource = videoPlayer->GetGameObject().GetComponent<engine::AudioSource>();
    SetCover(0.0f);
}

void VideoManager::OnEnable() {
    if (videoPlayer) {
        // The player's event is its own member: hold a checked reference to ourselves, not a raw pointer.
        Ref<VideoManager> self = this;
        _endToken = videoPlayer->EventLoopPointReached.Add([self](engine::VideoPlayer& player) {
            if (self) self->HandleVideoEnded(player);
        });
    }
    _isFadingOut = false;
    SetCover(0.0f);
    _currentFadeTime = 0.0f;
}

void VideoManager::OnDisable() {
    if (videoPlayer) {
        videoPlayer->EventLoopPointReached.Remove(_endToken);
        videoPlayer->EventPrepareCompleted.Remove(_prepareToken);
    }
    // Clears right away because the next call drops a delayed clear that may still be waiting.
    ClearGLRenderTexture();
    CancelInvoke();
}

// Values outside 0 to 1 are clamped, so callers can pass a plain ratio: 0.25 of a 1-second fade
// gives an alpha of 0.75, and 1.2 gives 0.
void VideoManager::SetCover(float clearness) {
    // clearness 0 is opaque black, 1 transparent black.
    if (fadeForeground) fadeForeground->SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f - Mathf::Clamp01(clearness)));
}

// With no clip the setup still runs and play mode still turns on, which lets the next Update end
// the part and raise the end event.
void VideoManager::PlayNewClip(engine::VideoClip* clip, bool isCornerVideo, bool hideBackground,
                               EpisodePart::VideoFadeType videoFadingType) {
    Debug::Log("PlayNewClip: " + (clip ? clip->name : std::string()));
    if (!clip) Debug::LogError("ERROR: VideoManager.PlayNewClip was given no clip; the video part ends at once");
    // The previous video's end may have scheduled a clear a few seconds ahead, which would wipe
    // the texture in the middle of this video.
    CancelInvoke("ClearGLRenderTexture");
    Debug::Log(std::string("Corner video?") + (isCornerVideo ? "True" : "False"));

    SetComponentEnabled(fullscreenVideoRenderTexture, !isCornerVideo);
    SetComponentEnabled(cornerVideoRenderTexture, isCornerVideo);
    // ForceVideoEnded disabled these, so they are enabled again for each video.
    SetComponentEnabled(videoPlayer, true);
    SetComponentEnabled(fadeForeground, true);
    // With hideBackground the background keeps its present state; it is not switched off here.
    if (!hideBackground) SetComponentEnabled(background, true);

    if (videoPlayer) {
        videoPlayer->SetClip(clip);
        // Sends the first audio track through the audio source, whose volume is set to full below.
        videoPlayer->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
        videoPlayer->SetControlledAudioTrackCount(1);
        videoPlayer->EnableAudioTrack(0, true);
        videoPlayer->SetTargetAudioSource(0, _videoAudioSource.Get());
    }
    if (_videoAudioSource) _videoAudioSource->SetVolume(1.0f);

    // The casts keep the fraction: 1920 / 1080 is about 1.78, but 1 in whole numbers. On wider
    // screens both sides move inward by the same offset and the vertical offsets stay. The offsets
    // are set, not added, so repeated videos do not narrow the picture further.
    if (static_cast<float>(Screen::width) / static_cast<float>(Screen::height) > _MAX_ASPECT_RATIO_FILL &&
        fullscreenVideoRenderTexture) {
        if (auto* rect = fullscreenVideoRenderTexture->GetComponent<engine::ui::RectTransform>()) {
            rect->SetOffsetMin(Vector2(_MAX_ASPECT_RATIO_OFFSET_SIDES, rect->GetOffsetMin().y));
            rect->SetOffsetMax(Vector2(-_MAX_ASPECT_RATIO_OFFSET_SIDES, rect->GetOffsetMax().y));
        }
    }

    _currentVideoTime = 0.0f;
    if (videoPlayer) videoPlayer->Play();
    _onPlayMode = true;
    _isFadingOut = false;
    SetCover(0.0f);
    _currentFadeTime = 0.0f;
    _videoFadingType = videoFadingType;
    const bool startsBlack = videoFadingType == EpisodePart::VideoFadeType::FadeInOut ||
                             videoFadingType == EpisodePart::VideoFadeType::FadeIn;
    // A video that fades in starts black and Update clears the cover; the other types start fully
    // visible.
    SetCover(startsBlack ? 0.0f : 1.0f);
}

void VideoManager::Update() {
    using Fade = EpisodePart::VideoFadeType;
    if (_onPlayMode) {
        // Nothing to play (no clip, or no player to play it): neither the safety end nor the skip, which need a
        // playing clip, could end the part, so it ends in the next frame, as an audio part without a clip does.
        if (!videoPlayer || !videoPlayer->GetClip()) {
            ForceVideoEnded();
            return;
        }
        _currentVideoTime += Time::deltaTime;
        // This clock runs on game time, apart from the player's own position, and ends the part
        // even if the player's end event does not arrive.
        if (videoPlayer->GetLength() + _VIDEO_END_THRESHOLD_TIME < static_cast<double>(_currentVideoTime))
            ForceVideoEnded();
    }
    // Fades stand still while the player is not playing, so a slow start does not use up the
    // fade-in.
    if (!videoPlayer || !videoPlayer->IsPlaying()) return;
    if (engine::Input::TouchCount() > 0 && skipButton) skipButton->SetActive(true);

    // Time left until the picture must be black, which is fadeOutThresholdTime before the end. For
    // a 10-second clip with a threshold of 0.5, this is 0.5 at second 9; with a fadeTime of 1 the
    // cover is then half clear, and it is black from 9.5 on.
    const double remaining = videoPlayer->GetLength() - fadeOutThresholdTime - videoPlayer->GetTime();
    const bool fadesIn = _videoFadingType == Fade::FadeInOut || _videoFadingType == Fade::FadeIn;
    const bool fadesOut = _videoFadingType == Fade::FadeInOut || _videoFadingType == Fade::FadeOut;
    // The return keeps a fade-out from starting until the fade-in is done, so in a short clip the
    // two do not fight over the cover.
    if (fadesIn && !_isFadingOut && _currentFadeTime < fadeTime) {
        _currentFadeTime += Time::deltaTime;
        SetCover(_currentFadeTime / fadeTime);
        return;
    }
    if (fadesOut && !_isFadingOut && remaining <= fadeTime) _isFadingOut = true;
    if (_isFadingOut) SetCover(static_cast<float>(remaining / fadeTime));
}

void VideoManager::ForceVideoEnded() {
    // Read before play mode is cleared below, as it decides whether the end is announced.
    const bool wasPlaying = _onPlayMode;
    SetComponentEnabled(fullscreenVideoRenderTexture, false);
    SetComponentEnabled(cornerVideoRenderTexture, false);
    SetComponentEnabled(videoPlayer, false);
    SetComponentEnabled(background, false);
    SetComponentEnabled(fadeForeground, false);
    // Play mode and the outputs are reset before the event is raised, so a listener that starts
    // the next video from it does not have its setup undone.
    _onPlayMode = false;
    if (videoPlayer) videoPlayer->Stop();
    // The outputs are already hidden, so the last picture can stay in the texture until then. A
    // new video cancels this clear.
    Invoke("ClearGLRenderTexture", 5.0f);
    if (skipButton) skipButton->SetActive(false);
    // Only the end of a video that was playing is news: a second call (a panel disabled after its video ended)
    // would otherwise end whatever part runs then.
    if (wasPlaying && EventVideoEnded.HasListeners()) EventVideoEnded.Raise();
}

void VideoManager::HandleVideoEnded(engine::VideoPlayer& player) {
    // An end event from a player that is no longer the assigned one is ignored.
    if (&player == videoPlayer.Get()) ForceVideoEnded();
}

void VideoManager::ClearGLRenderTexture() {
    engine::RenderTexture* target = videoPlayer ? videoPlayer->targetTexture.Get() : nullptr;
    if (!target) return;
    // The clear works on the active target, so the texture is made active just for it. Transparent
    // black replaces the old video's last picture, which could otherwise show when the output is
    // enabled again.
    engine::RenderTexture::SetActive(target);
    engine::GL::Clear(true, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::RenderTexture::SetActive(nullptr);
    Debug::Log("GL RenderTexture Cleared!");
}

void VideoManager::PreloadAndPlayNewClip(engine::VideoClip* clip, bool isCornerVideo, bool hideBackground) {
    Debug::Log("PreloadAndPlayNewClip: " + (clip ? clip->name : std::string()));
    // Without a player nothing is stored and no end event follows, unlike in PlayNewClip.
    if (!videoPlayer) return;
    videoPlayer->SetClip(clip);
    videoPlayer->SetEnabled(true);
    // Drops the handler of an earlier preload, so repeated calls leave one handler, not several.
    videoPlayer->EventPrepareCompleted.Remove(_prepareToken);
    Ref<VideoManager> self = this;
    _prepareToken = videoPlayer->EventPrepareCompleted.Add([self](engine::VideoPlayer& player) {
        if (self) self->HandlePrepareCompleted(player);
    });
    videoPlayer->Prepare();
    // Replaces the arguments of a preload that has not finished, so the latest call wins.
    _preloadedClipData.emplace(clip, isCornerVideo, hideBackground);
}

void VideoManager::HandlePrepareCompleted(engine::VideoPlayer&) {
    // The handler stays registered after its first use. Later completions find no stored arguments
    // and do nothing, so they do not restart the video.
    if (!_preloadedClipData) return;
    const VideoPlayerClipData data = *_preloadedClipData;
    Debug::Log("VideoPlayer_prepareCompleted: " + (data.clip ? data.clip->name : std::string()));
    PlayNewClip(data.clip, data.isCornerVideo, data.hideBackground, EpisodePart::VideoFadeType::FadeInOut);
    _preloadedClipData.reset();
}
