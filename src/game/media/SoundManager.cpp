/*
 * Plays sounds through three routes: music on one dedicated source, looping effects on sources
 * borrowed from a pool, and one-shots on a shared source that keeps no record of them. Awake
 * creates these sources, so it has to run before Play. A looping effect is tracked twice, by its
 * record with a count of outstanding plays and by its id with the source it holds. Stopping keeps
 * that source for a replay, while unloading gives it back to the pool. Operations by kind run the
 * operation for one sound on each match, and SourceOf leads from a sound to its source. A small
 * test component at the end drives an AudioCaller.
 */
#include "game/media/SoundManager.h"

#include <algorithm>

#include "device/prefs/Prefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/framework/SystemManager.h"

namespace {

// A key that was never stored reads as 0, so sounds start out unmuted.
bool ReadMuted(const char* key) { return device::Prefs::GetInt(key, 0) == 1; }
void WriteMuted(const char* key, bool muted) { device::Prefs::SetInt(key, muted ? 1 : 0); }

// FX (1) and FX_LOOP (17 = 16 + 1) both pass, so either one selects the looping effects in the
// operations by kind. EVERYTHING (273 = 256 + 16 + 1) passes this test and the music test.
bool HasEffects(ESOUND_TYPE type) { return (static_cast<int>(type) & 1) != 0; }
bool HasMusic(ESOUND_TYPE type) { return (static_cast<int>(type) & 256) != 0; }

// Releases a clip's audio data unless the clip asks to stay loaded.
void ReleaseData(engine::AudioClip* clip) {
    if (clip && !clip->preloadAudioData) clip->UnloadAudioData();
}

} // namespace

SoundClip::SoundClip(int id, std::string path, float volume)
    : _id(id), _defaultVolume(volume), _path(std::move(path)) {}

SoundClip::SoundClip(int id, std::vector<std::string> paths, float volume)
    : _id(id), _defaultVolume(volume), _paths(std::move(paths)) {}

// Each call draws again, so a sound with several paths can load a different clip each time it
// starts.
std::string SoundClip::Path() const {
    if (_paths.empty()) return _path;
    return _paths[static_cast<size_t>(Random::Range(0, static_cast<int>(_paths.size())))];
}

SoundManager* SoundManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<SoundManager>();
    return _instance.Get();
}

// The switches are stored values read when a sound starts or resumes. Setting one does not silence
// or start what is already loaded on a source.
bool SoundManager::MusicMuted() { return ReadMuted("MusicMute"); }
void SoundManager::SetMusicMuted(bool muted) { WriteMuted("MusicMute", muted); }
bool SoundManager::FXMuted() { return ReadMuted("FXMute"); }
void SoundManager::SetFXMuted(bool muted) { WriteMuted("FXMute", muted); }
bool SoundManager::FXLoopMuted() { return ReadMuted("FXLoopMute"); }
void SoundManager::SetFXLoopMuted(bool muted) { WriteMuted("FXLoopMute", muted); }

engine::AudioSource* SoundManager::AddSource(bool loop) {
    auto* source = GetGameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    return source;
}

void SoundManager::Awake() {
    _currentMusic.reset();
    _effectCounts.clear();
    _effectSources.clear();
    if (SystemManager* system = SystemManager::Instance()) {
        if (engine::Camera* camera = system->mainCamera.Get()) {
            // A camera that already has a listener keeps it, so no second one is added beside it.
            if (!camera->GetComponent<engine::AudioListener>())
                camera->GetGameObject().AddComponent<engine::AudioListener>();
        }
    }
    _musicSource = AddSource(true);
    _oneShotSource = AddSource(false);
    // Pooled sources are created looping because looping effects are their only users in Play.
    for (int i = 0; i < InitialPoolSize; ++i)
        _pool.emplace_back(AddSource(true));
}

engine::AudioClip* SoundManager::LoadClip(const SoundClip& sound) const {
    return Resources::Load<engine::AudioClip>(std::string(SoundResourceFolder) + "/" + sound.Path());
}

// Matches the record itself, not its id. The result points into the vector, so it must not be kept
// across an insertion or removal.
int* SoundManager::FindCount(const SoundClip* sound) {
    for (auto& [s, count] : _effectCounts)
        if (s.get() == sound) return &count;
    return nullptr;
}

// A result of 0 differs from -1: the effect was stopped but its entry remains until it is
// unloaded.
int SoundManager::EffectCount(const SoundClipPtr& sound) const {
    for (const auto& [s, count] : _effectCounts)
        if (s == sound) return count;
    return -1;
}

// A found entry can still refer to a source that is gone, so callers test the reference as well as
// the pointer.
Ref<engine::AudioSource>* SoundManager::FindEffectSource(int id) {
    for (auto& [key, source] : _effectSources)
        if (key == id) return &source;
    return nullptr;
}

engine::AudioSource* SoundManager::SourceOf(const SoundClipPtr& sound) const {
    if (!sound) return nullptr;
    // The match is by id, so two records with the same id lead to the same source. Music is looked
    // at first and wins over a looping effect with an equal id.
    if (_currentMusic && _currentMusic->ID() == sound->ID()) return _musicSource.Get();
    for (const auto& [key, source] : _effectSources)
        if (key == sound->ID()) return source.Get();
    return nullptr;
}

void SoundManager::Play(const SoundClipPtr& sound, ESOUND_TYPE type, bool is2d) {
    if (!sound) return;
    switch (type) {
        case ESOUND_TYPE::MUSIC: {
            // A fade looks its source up by id on every step, so an old music fade would go on
            // changing the volume if the same id were played again. Stopping it also means its
            // callback does not run.
            StopRoutine(_musicFade);
            UnloadSound(ESOUND_TYPE::MUSIC);
            engine::AudioSource* source = _musicSource.Get();
            if (!source) return;
            source->SetClip(LoadClip(*sound));
            source->SetVolume(sound->DefaultVolume());
            // Muted music is still loaded and recorded as current, so a later Resume can start it
            // once the switch is off.
            if (!MusicMuted()) source->Play();
            _currentMusic = sound;
            return;
        }
        case ESOUND_TYPE::FX_LOOP: {
            if (int* count = FindCount(sound.get())) {
                // The count is 0 after a full stop, so the next play raises it to 1 and starts the
                // loop again. A play on top of a running one makes it 2 and leaves the source
                // alone.
                if (++*count > 1) return; // already looping
            } else {
                _effectCounts.emplace_back(sound, 1);
            }
            engine::AudioSource* source = nullptr;
            // A record replayed after a plain stop still owns its source: reuse it rather than strand it.
            if (Ref<engine::AudioSource>* held = FindEffectSource(sound->ID()); held && *held) {
                source = held->Get();
            } else {
                // The pool has no upper limit: with its five initial sources all in use, a sixth
                // looping effect gets a new one.
                if (_pool.empty()) _pool.emplace_back(AddSource(true));
                source = _pool.front().Get();
                _pool.erase(_pool.begin());
                // An entry whose source is gone is filled again instead of adding a second entry
                // for the same id.
                if (held)
                    *held = source;
                else
                    _effectSources.emplace_back(sound->ID(), source);
            }
            if (!source) return;
            source->SetClip(LoadClip(*sound));
            source->SetVolume(sound->DefaultVolume());
            source->SetSpatialBlend(is2d ? 0.0f : 1.0f);
            if (!FXLoopMuted()) source->Play();
            return;
        }
        case ESOUND_TYPE::FX:
            // One-shots get no count and no source entry, so pause, stop, volume and fades do not
            // reach them. Neither they nor music use is2d.
            if (!FXMuted() && _oneShotSource) _oneShotSource->PlayOneShot(LoadClip(*sound), sound->DefaultVolume());
            return;
        default:
            return;
    }
}

template <class F>
void SoundManager::ForEachOfType(ESOUND_TYPE type, F&& f) {
    if (HasEffects(type)) {
        // A copy: the operation may change the counts.
        const auto effects = _effectCounts;
        for (const auto& entry : effects)
            f(entry.first, false);
    }
    if (HasMusic(type) && _currentMusic) {
        // The copy keeps the record alive even if the operation drops the current music.
        const SoundClipPtr music = _currentMusic;
        f(music, true);
    }
}

void SoundManager::Pause(ESOUND_TYPE type) {
    ForEachOfType(type, [this](const SoundClipPtr& s, bool) { Pause(s); });
}

void SoundManager::Resume(ESOUND_TYPE type) {
    ForEachOfType(type, [this](const SoundClipPtr& s, bool music) {
        if (music ? !MusicMuted() : !FXMuted()) Resume(s);
    });
}

void SoundManager::Stop(ESOUND_TYPE type) {
    // Stops at once however many plays are outstanding, leaving each count at 0.
    ForEachOfType(type, [this](const SoundClipPtr& s, bool) { Stop(s, true); });
}

void SoundManager::UnloadSound(ESOUND_TYPE type) {
    ForEachOfType(type, [this](const SoundClipPtr& s, bool) { UnloadSound(s); });
    if (HasEffects(type)) _effectCounts.clear();
    // This has to follow the loop, because UnloadSound for one sound recognises music by comparing
    // it with _currentMusic.
    if (HasMusic(type)) _currentMusic.reset();
}

void SoundManager::SetVolume(float volume, ESOUND_TYPE type) {
    ForEachOfType(type, [this, volume](const SoundClipPtr& s, bool) { SetVolume(s, volume); });
}

void SoundManager::FadeSound(bool isFadeOut, float time, ESOUND_TYPE type, std::function<void()> callback) {
    ForEachOfType(type, [&](const SoundClipPtr& s, bool music) {
        // Each sound gets its own routine and copy of the callback, so two looping effects and the
        // music call it three times, and no match means no call. The music's handle is kept so
        // that Play can stop that fade.
        RoutineHandle handle = StartRoutine(FadeRoutine(s, isFadeOut, time, callback));
        if (music) _musicFade = handle;
    });
}

void SoundManager::Pause(const SoundClipPtr& sound) {
    if (engine::AudioSource* source = SourceOf(sound)) source->Pause();
}

void SoundManager::Resume(const SoundClipPtr& sound) {
    if (!sound) return;
    const bool isMusic = _currentMusic == sound;
    if (isMusic ? MusicMuted() : FXMuted()) return;
    engine::AudioSource* source = SourceOf(sound);
    if (!source) return;
    // A source that was not paused, such as one left silent by a mute switch in Play, is started
    // instead.
    if (source->IsPaused())
        source->UnPause();
    else
        source->Play();
}

void SoundManager::Stop(const SoundClipPtr& sound, bool stopAll) {
    if (int* count = FindCount(sound.get())) {
        // After three plays the first two stops lower the count to 2 and 1, and the third reaches
        // the source.
        if (*count > 1 && !stopAll) {
            --*count;
            return;
        }
        *count = 0;
    }
    if (engine::AudioSource* source = SourceOf(sound)) source->Stop();
}

void SoundManager::UnloadSound(const SoundClipPtr& sound) {
    if (!sound) return;
    // The record goes whatever its count, so outstanding plays do not hold back an unload.
    std::erase_if(_effectCounts, [&](const auto& entry) { return entry.first == sound; });
    engine::AudioSource* source = nullptr;
    if (_currentMusic == sound) {
        source = _musicSource.Get();
        if (source) {
            source->Stop();
            // The data is released after the source has stopped, and before the clip is cleared
            // below, since the clip is read from the source.
            ReleaseData(source->GetClip());
        }
    } else {
        const auto it = std::find_if(_effectSources.begin(), _effectSources.end(),
                                     [&](const auto& entry) { return entry.first == sound->ID(); });
        if (it == _effectSources.end()) return;
        source = it->second.Get();
        // The source was taken out of the entry first, because erasing it makes the iterator
        // invalid. A source that is gone does not return to the pool.
        _effectSources.erase(it);
        if (source) {
            _pool.emplace_back(source);
            source->Stop();
            ReleaseData(source->GetClip());
        }
    }
    if (source) source->SetClip(nullptr);
}

void SoundManager::SetVolume(const SoundClipPtr& sound, float volume) {
    if (engine::AudioSource* source = SourceOf(sound)) source->SetVolume(volume <= 0.0f ? 0.0f : volume);
}

float SoundManager::GetVolume(const SoundClipPtr& sound) const {
    const engine::AudioSource* source = SourceOf(sound);
    return source ? source->GetVolume() : 1.0f;
}

void SoundManager::FadeSound(const SoundClipPtr& sound, bool isFadeOut, float time, std::function<void()> callback) {
    StartRoutine(FadeRoutine(sound, isFadeOut, time, std::move(callback)));
}

Routine SoundManager::FadeRoutine(SoundClipPtr sound, bool isFadeOut, float time, std::function<void()> callback) {
    if (!sound) co_return;
    const float v = GetVolume(sound);
    // A fade-in aims at the volume found now, so after a fade-out to 0 the volume must be raised
    // before fading in, or the goal is 0 too.
    const float goal = isFadeOut ? 0.0f : v;
    const float start = isFadeOut ? v : 0.0f;
    SetVolume(sound, start);
    // The ease is clamped at its end so a fade lands on its goal, however long the last frame was; a fade
    // of no length lands there at once.
    float value = time > 0.0f ? start : goal;
    float elapsed = 0.0f;
    while (elapsed < time) {
        co_await EndOfFrame();
        elapsed += Time::deltaTime;
        value = SystemManager::EaseOutQuad(start, goal, std::min(1.0f, elapsed / time));
        SetVolume(sound, value);
    }
    // Needed for a fade of no length, whose loop did not run. After a loop it writes the same
    // value once more, and the callback then sees the final volume.
    SetVolume(sound, value);
    if (callback) callback();
}

// Acts on the listener and leaves the stored mute switches and the sources' own volumes alone.
void SoundManager::Mute() { engine::AudioListener::SetVolume(0.0f); }
void SoundManager::Unmute() { engine::AudioListener::SetVolume(1.0f); }

void AudioTestScript::Describe(TypeBuilder<AudioTestScript>& t) {
    t.Method("Stop", &AudioTestScript::Stop)
        .Method("Pause", &AudioTestScript::Pause)
        .Method("Resume", &AudioTestScript::Resume);
}

// Replaces any caller assigned earlier with the one on the same object.
void AudioTestScript::Awake() { audioCaller = GetComponent<AudioCaller>(); }

void AudioTestScript::Update() {
    if (engine::Input::GetMouseButtonDown(0)) Play();
}

void AudioTestScript::Play() {
    if (audioCaller) audioCaller->Play(0);
}

void AudioTestScript::PlayOneShot() {
    if (audioCaller) audioCaller->PlayOneShot(0);
}

void AudioTestScript::Stop() {
    if (audioCaller) audioCaller->Stop();
}

void AudioTestScript::Pause() {
    if (audioCaller) audioCaller->Pause();
}

void AudioTestScript::Resume() {
    Debug::Log("Resume");
    if (audioCaller) audioCaller->Resume();
}
