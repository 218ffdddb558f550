#pragma once
// Plays the video parts of an episode: full screen or in a corner, over an optional background, with a black
// cover that fades in and out as the part asks, a skip button shown at the first touch, and a safety end when
// the clip overruns its length by 2 s. EventVideoEnded ends the part.
#include "engine/audio/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

class VideoManager : public engine::Component {
    NAURO_TYPE(VideoManager, engine::Component)
public:
    // Screen width / height above which the full-screen picture spans the whole width.
    static constexpr float _MAX_ASPECT_RATIO_FILL = 0.65f;
    static constexpr float _MAX_ASPECT_RATIO_OFFSET_SIDES = 0.0f;
    // Seconds past the clip's length after which a video that never reported its end is ended.
    static constexpr double _VIDEO_END_THRESHOLD_TIME = 2.0;

    struct VideoPlayerClipData {
        engine::VideoClip* clip = nullptr;
        bool isCornerVideo = false;
        bool hideBackground = false;
        VideoPlayerClipData(engine::VideoClip* c, bool corner, bool hide)
            : clip(c), isCornerVideo(corner), hideBackground(hide) {}
    };

    // A video ended (clip end, skip, safety end, or forced).
    static inline engine::Event<> EventVideoEnded;

    Ref<engine::VideoPlayer> videoPlayer;
    Ref<engine::ui::RawImage> fullscreenVideoRenderTexture;
    Ref<engine::ui::RawImage> cornerVideoRenderTexture;
    Ref<GameObject> skipButton; // its press is bound to ForceVideoEnded in the content
    Ref<engine::ui::RawImage> background;
    Ref<engine::ui::RawImage> fadeForeground; // only its colour changes, black to clear
    float fadeTime = 0.25f;                   // seconds of the fade-in and of the fade-out
    float fadeOutThresholdTime = 0.1f;        // the cover is black this long before the clip's end

    static void Describe(engine::TypeBuilder<VideoManager>& t);

    void PlayNewClip(engine::VideoClip* clip, bool isCornerVideo, bool hideBackground,
                     EpisodePart::VideoFadeType videoFadingType);
    // Ends the video now: surfaces off, player stopped, skip button hidden, EventVideoEnded.
    void ForceVideoEnded();
    // Prepares the clip first and plays it (fading in and out) once prepared.
    void PreloadAndPlayNewClip(engine::VideoClip* clip, bool isCornerVideo, bool hideBackground);
    // Removes the last video frame from the render texture.
    void ClearGLRenderTexture();

    bool IsPlayingClip() const { return _onPlayMode; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetCover(float clearness);
    void HandleVideoEnded(engine::VideoPlayer& player);
    void HandlePrepareCompleted(engine::VideoPlayer& player);

    std::optional<VideoPlayerClipData> _preloadedClipData;
    Ref<engine::AudioSource> _videoAudioSource;
    bool _isFadingOut = false;
    float _currentFadeTime = 0.0f;
    EpisodePart::VideoFadeType _videoFadingType = EpisodePart::VideoFadeType::FadeInOut;
    float _currentVideoTime = 0.0f;
    bool _onPlayMode = false;
    engine::EventToken _endToken = 0;
    engine::EventToken _prepareToken = 0;
};
