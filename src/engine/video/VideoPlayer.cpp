/*
 * Moves a player between stopped, preparing, playing and paused, using a few flags and one
 * position in seconds. Prepare and Play set flags, stamp the current frame and register with
 * VideoSystem, which then calls Advance once per frame. Advance finishes a pending preparation
 * first and adds game time to the position from a later frame on. The system drops a player from
 * its list once it is neither preparing nor playing, so each new start has to register again.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/video/VideoSystem.h"

namespace engine {

void VideoAudioTrack::Describe(TypeBuilder<VideoAudioTrack>& t) {
    t.Field("enabled", &VideoAudioTrack::enabled).Field("source", &VideoAudioTrack::source);
}

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
    t.Field("clip", &VideoPlayer::_clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("audioOutputMode", &VideoPlayer::audioOutputMode)
        .Field("audioTracks", &VideoPlayer::_audioTracks);
    t.Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop)
        .Method("Prepare", &VideoPlayer::Prepare);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetClip(VideoClip* clip) {
    // Setting the same clip again must not reach Stop, which would rewind it and discard its
    // preparation.
    if (clip == _clip) return;
    Stop();
    _clip = clip;
}

void VideoPlayer::Track() { VideoSystem::Get().Track(*this); }

void VideoPlayer::Prepare() {
    if (!_clip) {
        Debug::LogWarning("The video player on '" + GetName() + "' has no clip to prepare.");
        return;
    }
    if (_prepared || _preparing) return;
    _preparing = true;
    _requestFrame = Time::frameCount;
    Track();
}

void VideoPlayer::Play() {
    if (!_clip) {
        Debug::LogWarning("The video player on '" + GetName() + "' has no clip to play.");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("The video player on '" + GetName() + "' cannot play while it is disabled or inactive.");
        return;
    }
    if (_playing) return;
    // A clip that played to its end starts over.
    if (_time >= GetLength()) _time = 0.0;
    _playing = true;
    _paused = false;
    if (!_prepared) Prepare();
    // Stamped even when already prepared, so an Advance later in this same frame adds no time.
    _requestFrame = Time::frameCount;
    Track();
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

// The player stays registered here; the system's next pass sees both flags false and clears
// _tracked.
void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    _preparing = false;
    _prepared = false;
    _time = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    // NaN would pass through clamp unchanged, so any non-finite value becomes 0, and +infinity
    // goes to the start, not the end.
    _time = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, GetLength());
}

int64_t VideoPlayer::GetFrame() const {
    // The small addend absorbs rounding: 0.29 s at 100 frames per second multiplies to just under
    // 29 and would otherwise floor to 28.
    return _clip ? static_cast<int64_t>(std::floor(_time * _clip->frameRate + 1e-9)) : 0;
}

void VideoPlayer::SetControlledAudioTrackCount(int count) { _audioTracks.resize(std::max(0, count)); }

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
    if (track < 0) return;
    if (track >= GetControlledAudioTrackCount()) SetControlledAudioTrackCount(track + 1);
    _audioTracks[track].enabled = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const {
    return track >= 0 && track < GetControlledAudioTrackCount() && _audioTracks[track].enabled;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track < 0) return;
    if (track >= GetControlledAudioTrackCount()) SetControlledAudioTrackCount(track + 1);
    _audioTracks[track].source = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    return track >= 0 && track < GetControlledAudioTrackCount() ? _audioTracks[track].source.Get() : nullptr;
}

void VideoPlayer::Advance(double gameDelta) {
    const int64_t frame = Time::frameCount;
    if (_preparing) {
        if (frame == _requestFrame) return;
        _preparing = false;
        _prepared = true;
        // Playback starts counting on the frame after the picture is ready.
        _requestFrame = frame;
        // Raised after the flags are set, so a handler that calls Play finds the player prepared
        // and does not prepare again.
        EventPrepareCompleted.Raise(*this);
        return;
    }
    if (!_playing || !_prepared || frame == _requestFrame) return;
    const double length = GetLength();
    _time += gameDelta;
    if (_time < length) return;
    // Keeps the overshoot: at length 2.0, 1.9 plus 0.3 gives 2.2 and wraps to 0.2. A step spanning
    // several loops still raises the event once. Length 0 ends playback instead, as fmod by 0
    // gives NaN.
    if (isLooping && length > 0.0)
        _time = std::fmod(_time, length);
    else {
        _time = length;
        _playing = false;
    }
    EventLoopPointReached.Raise(*this);
}

} // namespace engine
