#pragma once
// A self-contained sound player by sound records whose clips load by path from the packaged resources: one-shot
// effects, looping effects and music, with stored mute switches, pause, resume, stop, unload, volume and eased
// fades per kind or per sound. Nothing in the game creates records; any scene may hold a manager.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"
#include "game/media/AudioCaller.h"

// Flags: bit 1 marks effects (FX and FX_LOOP carry it), bit 256 marks music.
enum class ESOUND_TYPE { FX = 1, FX_LOOP = 17, MUSIC = 256, EVERYTHING = 273 };

// One sound: an id naming its looping source, a start volume, and one path or several to pick from.
class SoundClip {
public:
    SoundClip(int id, std::string path, float volume);
    SoundClip(int id, std::vector<std::string> paths, float volume);

    int ID() const { return _id; }
    float DefaultVolume() const { return _defaultVolume; }
    // One of the paths, uniformly at random, when several were given; else the single path.
    std::string Path() const;

    int Count = 0;

private:
    int _id;
    float _defaultVolume;
    std::string _path;
    std::vector<std::string> _paths;
};

using SoundClipPtr = std::shared_ptr<SoundClip>;

class SoundManager : public engine::Component {
    NAURO_TYPE(SoundManager, engine::Component)
public:
    // The packaged resource folder the records' paths start in.
    static constexpr const char* SoundResourceFolder = "Sounds";
    static constexpr int InitialPoolSize = 5;

    static void Describe(TypeBuilder<SoundManager>&) {}

    // The scene's manager, found by type when none is cached or the cached one is gone.
    static SoundManager* Instance();

    static bool MusicMuted();
    static void SetMusicMuted(bool muted);
    static bool FXMuted();
    static void SetFXMuted(bool muted);
    static bool FXLoopMuted();
    static void SetFXLoopMuted(bool muted);

    // `type` is exactly one of FX, FX_LOOP and MUSIC; anything else plays nothing.
    void Play(const SoundClipPtr& sound, ESOUND_TYPE type, bool is2d);

    // By kind: every looping effect when bit 1 is set, the current music when bit 256 is.
    void Pause(ESOUND_TYPE type);
    void Resume(ESOUND_TYPE type);
    void Stop(ESOUND_TYPE type);
    void UnloadSound(ESOUND_TYPE type);
    void SetVolume(float volume, ESOUND_TYPE type);
    void FadeSound(bool isFadeOut, float time, ESOUND_TYPE type, std::function<void()> callback = {});

    void Pause(const SoundClipPtr& sound);
    void Resume(const SoundClipPtr& sound);
    // A looping effect played n times stops on its n-th stop, or at once with stopAll.
    void Stop(const SoundClipPtr& sound, bool stopAll);
    void UnloadSound(const SoundClipPtr& sound);
    void SetVolume(const SoundClipPtr& sound, float volume);
    // 1 when the sound has no source.
    float GetVolume(const SoundClipPtr& sound) const;
    // Eases the volume to 0 (fade-out) or from 0 up to the volume it had (fade-in) over `time` seconds of game
    // time, then calls back.
    void FadeSound(const SoundClipPtr& sound, bool isFadeOut, float time, std::function<void()> callback = {});
    void SetSoundParameter(const std::string&, float, ESOUND_TYPE, const SoundClipPtr&) {}

    // The global listener volume: 0 or 1.
    void Mute();
    void Unmute();

    const SoundClipPtr& CurrentMusic() const { return _currentMusic; }
    // Outstanding plays of a looping effect; -1 when it is not held.
    int EffectCount(const SoundClipPtr& sound) const;
    size_t PoolSize() const { return _pool.size(); }
    engine::AudioSource* SourceOf(const SoundClipPtr& sound) const;
    engine::AudioSource* MusicSource() const { return _musicSource.Get(); }
    engine::AudioSource* OneShotSource() const { return _oneShotSource.Get(); }

protected:
    // The creation hook, for subclasses.
    void Awake() override;

    SoundClipPtr _currentMusic;
    // In the order the effects were first played.
    std::vector<std::pair<SoundClipPtr, int>> _effectCounts;
    Ref<engine::AudioSource> _musicSource;
    Ref<engine::AudioSource> _oneShotSource;
    std::vector<std::pair<int, Ref<engine::AudioSource>>> _effectSources;
    std::vector<Ref<engine::AudioSource>> _pool;
    RoutineHandle _musicFade;

private:
    engine::AudioSource* AddSource(bool loop);
    engine::AudioClip* LoadClip(const SoundClip& sound) const;
    int* FindCount(const SoundClip* sound);
    Ref<engine::AudioSource>* FindEffectSource(int id);
    template <class F>
    void ForEachOfType(ESOUND_TYPE type, F&& f);
    Routine FadeRoutine(SoundClipPtr sound, bool isFadeOut, float time, std::function<void()> callback);

    static inline Ref<SoundManager> _instance;
};

// A test bench for a sound caller: plays its asset 0 before the first frame and at every press.
class AudioTestScript : public engine::Component {
    NAURO_TYPE(AudioTestScript, engine::Component)
public:
    Ref<AudioCaller> audioCaller;

    static void Describe(TypeBuilder<AudioTestScript>& t);

    void Stop();
    void Pause();
    void Resume();

protected:
    void Awake() override;
    void Start() override { Play(); }
    void Update() override;

private:
    void Play();
    void PlayOneShot();
};
