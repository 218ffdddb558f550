#pragma once
// Plays clips on the frame clock. No sound is produced: a source keeps its playback position, which advances
// with game time times pitch, and stops at the end of its clip unless it loops. One-shots play beside the
// main clip and do not interrupt it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class GameObject;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
    NAURO_TYPE(AudioSource, Component)
public:
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    static void Describe(TypeBuilder<AudioSource>& t);

    AudioClip* GetClip() const { return _clip; }
    // Changing the clip stops the source, as a player swapping tapes does.
    void SetClip(AudioClip* clip);

    // Starts the clip: from the start when it was already playing, else from the position set with SetTime
    // (0 after a stop or a finished clip). Nothing happens without a clip; a disabled source warns.
    void Play();
    // Plays `clip` once beside the main clip, at volume * volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot; the position returns to 0.
    void Stop();
    void Pause();
    void UnPause();
    // True while the main clip or a one-shot plays and the source is not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    // Seconds into the main clip. A clip that finished by itself stops and reads 0, as a stopped source does.
    float GetTime() const { return static_cast<float>(_time); }
    // Seconds, clamped to the clip's length.
    void SetTime(float seconds);
    int GetTimeSamples() const;
    size_t GetOneShotCount() const { return _oneShots.size(); }

    float GetVolume() const { return _volume; }
    void SetVolume(float v); // clamped to [0, 1]
    float GetPitch() const { return _pitch; }
    void SetPitch(float p); // clamped to [-3, 3]; negative pitch plays backwards
    float GetPanStereo() const { return _panStereo; }
    void SetPanStereo(float p); // [-1, 1]
    float GetSpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float b); // 0 = 2D, 1 = 3D
    float GetReverbZoneMix() const { return _reverbZoneMix; }
    void SetReverbZoneMix(float m); // [0, 1.1]
    float GetDopplerLevel() const { return _dopplerLevel; }
    void SetDopplerLevel(float d); // [0, 5]
    float GetSpread() const { return _spread; }
    void SetSpread(float degrees); // [0, 360]
    float GetMinDistance() const { return _minDistance; }
    void SetMinDistance(float d); // zero or more
    float GetMaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float d); // at least the minimum distance

    // Plays a clip once at a world point on a new object ("One shot audio") that ends with the clip, so the
    // sound outlives whoever asked for it. Returns the new source, or null without a clip.
    static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);

    // One frame of playback; called by the audio system.
    void Advance(double gameDelta);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClip* clip;
        float volumeScale;
        double time;
        int64_t startFrame;
    };

    void ClampSettings();
    void Track();

    AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _panStereo = 0.0f;
    float _spatialBlend = 0.0f;
    float _reverbZoneMix = 1.0f;
    float _dopplerLevel = 1.0f;
    float _spread = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;

    bool _playing = false;
    bool _paused = false;
    bool _tracked = false;
    double _time = 0.0;
    int64_t _startFrame = -1;
    std::vector<Voice> _oneShots;
};

} // namespace engine
