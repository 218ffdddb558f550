#pragma once
// Plays a video clip on the frame clock (game time). Preparing takes until a later frame, as opening a file
// does on a phone; Play on an unprepared player prepares first. No frames are decoded: the player keeps its
// position, reports the end once each time it reaches the clip's length, and holds the texture it draws into.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClip.h"

namespace engine {

class AudioSource;

enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2 };

// One audio track of the clip: whether it plays and, in audio-source mode, the source that carries it.
struct VideoAudioTrack {
    bool enabled = true;
    Ref<AudioSource> source;
    static void Describe(TypeBuilder<VideoAudioTrack>& t);
};

class VideoPlayer : public Component {
    NAURO_TYPE(VideoPlayer, Component)
public:
    bool playOnAwake = true;
    bool isLooping = false;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    // Where the frames go.
    Ref<RenderTexture> targetTexture;

    // Raised once, on the frame preparation completes. Subscribers that can outlive the player remove
    // themselves first.
    Event<VideoPlayer&> EventPrepareCompleted;
    // Raised each time playback reaches the clip's length (at every loop point when looping).
    Event<VideoPlayer&> EventLoopPointReached;

    static void Describe(TypeBuilder<VideoPlayer>& t);

    VideoClip* GetClip() const { return _clip; }
    // Changing the clip stops the player and drops its preparation.
    void SetClip(VideoClip* clip);

    // Starts preparing; it completes on a later frame with EventPrepareCompleted.
    void Prepare();
    bool IsPrepared() const { return _prepared; }
    // Plays from the current position, preparing first when needed. Playing counts from this call.
    void Play();
    void Pause();
    // Back to the start; the preparation is released.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    // Seconds into the clip; at the end of a clip that does not loop it stays at the length.
    double GetTime() const { return _time; }
    void SetTime(double seconds); // clamped to [0, length]
    double GetLength() const { return _clip ? _clip->length : 0.0; }
    int64_t GetFrame() const;

    // Audio tracks: how many the player controls, and each track's switch and target source.
    int GetControlledAudioTrackCount() const { return static_cast<int>(_audioTracks.size()); }
    void SetControlledAudioTrackCount(int count);
    void EnableAudioTrack(int track, bool enabled);
    bool IsAudioTrackEnabled(int track) const;
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    // One frame: finishes a pending preparation, or advances playback. Called by the video system.
    void Advance(double gameDelta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VideoSystem;
    void Track();

    VideoClip* _clip = nullptr;
    std::vector<VideoAudioTrack> _audioTracks;
    bool _preparing = false;
    bool _prepared = false;
    bool _playing = false;
    bool _paused = false;
    bool _tracked = false;
    double _time = 0.0;
    int64_t _requestFrame = -1; // the frame Prepare or Play was last called in
};

} // namespace engine
