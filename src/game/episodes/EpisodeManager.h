#pragma once
// The sequencer of the gameplay scene: loads the episode the menu chose, pre-creates one inactive object per
// part, plays the parts in order, runs nested sub-episodes on a stack, saves progress after a won battle,
// restarts a lost battle on "try again" and returns to the menu after the last part. It drives the game through
// EventStartedEpisodePart and learns that a part is over only from the events of the subsystems running it.
#include <functional>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodeStructure.h"

class AudioManager;
class CanvasManager;
class Enemy;
class EnemyManager;
class Episodes;
class InfinitePlaneManager;
class Puzzle;
class VideoManager;

class EpisodeManager : public engine::Component {
    NAURO_TYPE(EpisodeManager, engine::Component)
public:
    // Seconds between the accepted centre of a Scanning part and the next part.
    static constexpr float _DELAY_AFTER_SCANNING_PART_COMPLETE = 2.0f;
    static constexpr const char* _STEP_BACK_MESSAGE = "Step back to start the Battle";

    // The scene's manager, set when it is created; never cleared.
    static inline Ref<EpisodeManager> Instance;
    // The part being restarted, or -1.
    static inline int _restartPart = -1;

    // A Video part starts (before the clip is handed to the video player): sound players pause.
    static inline engine::Event<> OnVideoPlay;
    // Part index and kind, raised once a part has started, again when a sub-episode returns to its parent part,
    // and when the try-again restart re-runs the part.
    static inline engine::Event<int, EpisodePart::PartType> EventStartedEpisodePart;
    // The finished sub-episode, before its parent part is restored.
    static inline engine::Event<EpisodeStructure*> EventSubEpisodeEnded;
    // The music maps of the episode or sub-episode that starts, before its first part.
    static inline engine::Event<SerializedPartMusic, SerializedGenericMusic> EventDefaultMusicUpdated;
    // Last step of the try-again restart.
    static inline engine::Event<> EventEpisodeRestarted;
    // episodeIndex + 1 of the current episode.
    static inline engine::Event<int> OnBattleWon;
    static inline engine::Event<int> OnBattleLost;
    static inline engine::Event<int> OnTryAgain;
    // A battle of the asset named "Episode 4" was won.
    static inline engine::Event<> OnGameComplete;

    // The episode being played (the sub-episode while one runs); the scene's default until creation loads the
    // one named by PlayerData.CurrentEpisodeFile.
    EpisodeStructure* episode = nullptr;
    Episodes* allEpisodes = nullptr;
    Ref<VideoManager> videoManager;
    Ref<EnemyManager> enemyManager;
    Ref<CanvasManager> canvasManager;
    Ref<InfinitePlaneManager> infinitePlaneManager;
    Ref<AudioManager> audioManager;

    static void Describe(engine::TypeBuilder<EpisodeManager>& t);

    int CurrentEpisodePart() const { return _currentEpisodePart; }
    bool SceneChanging() const { return _sceneChanging; }
    void SceneChanging(bool value) { _sceneChanging = value; }
    // World point at which AR content is placed: the play-area centre.
    Vector3 GetSpawnOffset() const { return _spawnOffset; }
    // How many sub-episodes are running (0 at the top level).
    int SubEpisodeDepth() const { return static_cast<int>(_subEpisodeStack.size()); }
    // The pre-created object of each part of the episode loaded at creation (empty slots included).
    const std::vector<Ref<GameObject>>& PooledObjects() const { return _pooledObjects; }

    void StartSubEpisode(EpisodeStructure* newSubEpisode);
    void NextEpisodePart();
    void SetSpawnOffset(Vector3 position);
    void HandleEventAllEnemiesKilled();
    void DelayedNextEpisodePart();
    void ResetEpisodeOnCurrentPart();
    void ResetEpisode();
    void BattleLost();
    void LoadMenuScene();
    void StartEpisodePart(const EpisodePart& episodePart);
    void PoolEpisodeObjects();
    void PullObjectFromPool(int index);
    bool ActivePuzzleAlreadyOnScene() const;
    void LoadEpisodeShaders(EpisodeStructure* ep);
    Routine WaitUntilARIsPlaced(std::function<void()> callback);
    Routine WaitUntilEnemyIsAtSafeDistance(std::function<void()> callback);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // An interrupted parent: its part, its episode, and the game seconds left of a delayed advance the
    // sub-episode held back (negative: none).
    struct SubEpisodeEntry {
        int partIndex;
        EpisodeStructure* episode;
        float heldAdvance = -1.0f;
    };

    void RunStartStep();
    const EpisodePart* CurrentPart() const;
    void SpawnBattleEnemy();
    void StartBattleWaits();
    float SafeDistanceOf(const engine::Template* enemyTemplate) const;
    void ScheduleAdvance(float delay);
    void RestartStep();

    int _currentEpisodePart = 0;
    Vector3 _spawnOffset{0.0f};
    bool _canSpawnARContent = false;
    std::vector<SubEpisodeEntry> _subEpisodeStack;
    std::vector<Ref<GameObject>> _pooledObjects;
    Ref<Puzzle> _instantiatedPuzzle;
    bool _isRestartingEpisode = false;
    bool _hasRecenteredAfterScanning = false;
    bool _sceneChanging = false;
    // Game time at which the pending delayed advance fires.
    float _advanceDueTime = 0.0f;
    Subscriptions _subs{this};
};
