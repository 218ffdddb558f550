/*
 * Models playback as positions in seconds, one for the main clip and one for each one-shot. Play
 * and PlayOneShot check the clip and the active state, load the data if needed, stamp the current
 * frame and register through Track. Advance then moves the positions by game time times pitch and
 * drops what has ended. The paused flag is shared, so it holds the main clip and the one-shots
 * together.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clip)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("panStereo", &AudioSource::_panStereo)
        .Field("spatialBlend", &AudioSource::_spatialBlend)
        .Field("reverbZoneMix", &AudioSource::_reverbZoneMix)
        .Field("dopplerLevel", &AudioSource::_dopplerLevel)
        .Field("spread", &AudioSource::_spread)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::_minDistance)
        .Field("maxDistance", &AudioSource::_maxDistance);
    t.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

// Described fields are bound directly to the members, past the setters, so loaded values are
// clamped here. With a minimum of 10 and a maximum of 5, SetMinDistance raises the maximum to 10
// and SetMaxDistance keeps it.
void AudioSource::ClampSettings() {
    SetVolume(_volume);
    SetPitch(_pitch);
    SetPanStereo(_panStereo);
    SetSpatialBlend(_spatialBlend);
    SetReverbZoneMix(_reverbZoneMix);
    SetDopplerLevel(_dopplerLevel);
    SetSpread(_spread);
    SetMinDistance(_minDistance);
    SetMaxDistance(_maxDistance);
}

void AudioSource::Awake() { ClampSettings(); }

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again must not interrupt it. A different clip resets the position,
    // which belonged to the old one; one-shots carry on.
    if (clip == _clip) return;
    if (_playing) {
        _playing = false;
        _paused = false;
    }
    _time = 0.0;
    _clip = clip;
}

void AudioSource::Track() { AudioSystem::Get().Track(*this); }

void AudioSource::Play() {
    if (!_clip) return;
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("The audio source on '" + GetName() + "' cannot play while it is disabled or inactive.");
        return;
    }
    if (_clip->GetLoadState() != AudioDataLoadState::Loaded) _clip->LoadAudioData();
    const double length = _clip->length;
    // A paused clip still counts as playing, so Play restarts it from the beginning; UnPause is
    // the way to resume.
    if (_playing) _time = 0.0;
    // Backwards playback starts from the end.
    if (_pitch < 0.0f && _time <= 0.0) _time = length;
    _playing = true;
    _paused = false;
    // Advance skips the frame a voice started in, so time that passed before the start is not
    // counted.
    _startFrame = Time::frameCount;
    Track();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot on '" + GetName() + "' was given no clip.");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("The audio source on '" + GetName() + "' cannot play while it is disabled or inactive.");
        return;
    }
    if (clip->GetLoadState() != AudioDataLoadState::Loaded) clip->LoadAudioData();
    // The paused flag is not cleared here, so a one-shot added to a paused source waits for
    // UnPause or Play.
    _oneShots.push_back(Voice{clip, volumeScale, 0.0, Time::frameCount});
    Track();
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
    _oneShots.clear();
}

void AudioSource::Pause() {
    // An idle source cannot be paused; otherwise a later one-shot would be held back.
    if (_playing || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

bool AudioSource::IsPlaying() const { return !_paused && (_playing || !_oneShots.empty()); }

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->length : 0.0f;
    // A NaN or infinite time becomes 0 before clamping. Without a clip the length is 0, and so is
    // the position.
    _time = Mathf::Clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
}

int AudioSource::GetTimeSamples() const { return _clip ? static_cast<int>(std::floor(_time * _clip->frequency)) : 0; }

void AudioSource::SetVolume(float v) { _volume = Mathf::Clamp01(v); }
void AudioSource::SetPitch(float p) { _pitch = Mathf::Clamp(p, -3.0f, 3.0f); }
void AudioSource::SetPanStereo(float p) { _panStereo = Mathf::Clamp(p, -1.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float b) { _spatialBlend = Mathf::Clamp01(b); }
void AudioSource::SetReverbZoneMix(float m) { _reverbZoneMix = Mathf::Clamp(m, 0.0f, 1.1f); }
void AudioSource::SetDopplerLevel(float d) { _dopplerLevel = Mathf::Clamp(d, 0.0f, 5.0f); }
void AudioSource::SetSpread(float degrees) { _spread = Mathf::Clamp(degrees, 0.0f, 360.0f); }
void AudioSource::SetMinDistance(float d) {
    _minDistance = std::max(0.0f, d);
    // Raises the maximum along with the minimum, so that the range never inverts.
    if (_maxDistance < _minDistance) _maxDistance = _minDistance;
}
void AudioSource::SetMaxDistance(float d) { _maxDistance = std::max(_minDistance, d); }

void AudioSource::Advance(double gameDelta) {
    if (_paused) return;
    const int64_t frame = Time::frameCount;
    const double step = gameDelta * _pitch;
    if (_playing && _startFrame != frame) {
        const double length = _clip ? _clip->length : 0.0;
        // A zero length would be a divisor in the wrap below, so the source stops first.
        if (length <= 0.0) {
            Stop();
            return;
        }
        _time += step;
        if (_time >= length || _time < 0.0) {
            // Wraps in both directions. With length 2, 2.5 becomes 0.5, and -0.5 becomes 1.5
            // because the floor of -0.25 is -1.
            if (loop)
                _time -= std::floor(_time / length) * length;
            else {
                _playing = false;
                _time = 0.0;
            }
        }
    }
    // One-shots start at 0 and run forward even at negative pitch, so only the size of the step
    // counts.
    const double forward = std::fabs(step);
    size_t kept = 0;
    for (size_t i = 0; i < _oneShots.size(); ++i) {
        Voice& v = _oneShots[i];
        if (v.startFrame != frame) v.time += forward;
        // Packs the surviving voices to the front in their order: if the second of three has
        // ended, the third moves to index 1 and the list shrinks to two.
        if (v.clip && v.time < v.clip->length) _oneShots[kept++] = v;
    }
    _oneShots.resize(kept);
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
    if (!clip) {
        Debug::LogWarning("PlayClipAtPoint was given no clip.");
        return nullptr;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->GetTransform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // The clip is assigned after the component is added, so playOnAwake has nothing to start; Play
    // is called once all settings are in place.
    source->SetClip(clip);
    source->SetSpatialBlend(1.0f);
    source->SetVolume(volume);
    source->Play();
    // Game time, like the playback itself; a paused game keeps the sound (and its object) waiting.
    Destroy(go, clip->length);
    return source;
}

} // namespace engine
