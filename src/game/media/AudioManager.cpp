#include "game/media/AudioManager.h"

#include "engine/input/Input.h"

void AudioManager::Describe(engine::TypeBuilder<AudioManager>& t) {
    t.Field("audioPlayer", &AudioManager::audioPlayer).Field("skipButton", &AudioManager::skipButton);
    t.Method("AudioEnded", &AudioManager::AudioEnded).Method("ForceAudioEnded", &AudioManager::ForceAudioEnded);
}

void AudioManager::Awake() {
    if (skipButton) skipButton->SetActive(false);
}

void AudioManager::OnDisable() { _isPlaying = false; }

void AudioManager::PlayNewClip(engine::AudioClip* audioClip, bool preventSkip) {
    if (!audioClip) Debug::LogError("ERROR: AudioManager.PlayNewClip was given no clip; the audio part ends at once");
    if (audioPlayer) {
        audioPlayer->SetEnabled(true);
        audioPlayer->SetClip(audioClip);
        audioPlayer->Play();
    }
    _audioStartTime = Time::time;
    _isPlaying = true;
    _preventSkip = preventSkip;
}

void AudioManager::Update() {
    if (!_isPlaying) return;
    if (engine::Input::TouchCount() > 0 && !_preventSkip && skipButton) skipButton->SetActive(true);
    // A part without a clip counts as zero seconds long, so it cannot hold the episode forever.
    const engine::AudioClip* clip = audioPlayer ? audioPlayer->GetClip() : nullptr;
    const float length = clip ? clip->length : 0.0f;
    if (length <= Time::time - _audioStartTime) ForceAudioEnded();
}

void AudioManager::ForceAudioEnded() {
    const bool wasPlaying = _isPlaying;
    if (audioPlayer) {
        audioPlayer->SetEnabled(false);
        audioPlayer->Stop();
    }
    if (skipButton) skipButton->SetActive(false);
    _isPlaying = false;
    // Only the end of a part that was playing is news; a stray second call must not end the next part.
    if (wasPlaying && EventAudioEnded.HasListeners()) EventAudioEnded.Raise();
}
