/*
 * Plays an episode as a list of parts: video, menu, scanning, audio, puzzle or battle. Awake picks
 * the episode and builds one pool slot per part, then Start runs the current part. The end of a
 * video, panel, puzzle, audio clip or battle leads to NextEpisodePart, which moves the index on.
 * Puzzles and battles first wait for _canSpawnARContent, which SetSpawnOffset sets once a centre
 * is placed. A sub-episode pushes the current episode and index on a stack and restores them when
 * it ends, so episode and _currentEpisodePart have to change together.
 */
#include "game/episodes/EpisodeManager.h"

#include <algorithm>
#include <string>

#include "engine/ar/ARSession.h"
#include "engine/render/Material.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/behaviours/EnemyBehaviourSetCutscene.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/Episodes.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/framework/MessageSystem.h"
#include "game/framework/NumberText.h"
#include "game/framework/SystemManager.h"
#include "game/media/AudioManager.h"
#include "game/media/VideoManager.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "game/saves/PlayerData.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/GameoverPanel.h"
#include "game/ui/TransitionMenu.h"

using PartType = EpisodePart::PartType;

namespace {
// Turns an instance name back into its template's name, which is what SpawnEnemy is given
// elsewhere: "Radio(Clone)" becomes "Radio". One suffix at the end is cut; a name without it comes
// back as it was.
std::string WithoutClone(std::string name) {
    constexpr std::string_view suffix = "(Clone)";
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace

void EpisodeManager::Describe(engine::TypeBuilder<EpisodeManager>& t) {
    t.Field("episode", &EpisodeManager::episode)
        .Field("allEpisodes", &EpisodeManager::allEpisodes)
        .Field("videoManager", &EpisodeManager::videoManager)
        .Field("enemyManager", &EpisodeManager::enemyManager)
        .Field("canvasManager", &EpisodeManager::canvasManager)
        .Field("infinitePlaneManager", &EpisodeManager::infinitePlaneManager)
        .Field("audioManager", &EpisodeManager::audioManager);
    // ScheduleAdvance, NextEpisodePart and StartSubEpisode refer to NextEpisodePart by this
    // string, so a rename has to reach all of them.
    t.Method("NextEpisodePart", &EpisodeManager::NextEpisodePart)
        .Method("DelayedNextEpisodePart", &EpisodeManager::DelayedNextEpisodePart)
        .Method("ResetEpisodeOnCurrentPart", &EpisodeManager::ResetEpisodeOnCurrentPart)
        .Method("BattleLost", &EpisodeManager::BattleLost)
        .Method("LoadMenuScene", &EpisodeManager::LoadMenuScene);
}

// ---- creation and subscriptions ----

void EpisodeManager::Awake() {
    Instance = this;
    _subEpisodeStack.clear();
    _restartPart = -1;
    // With no episode chosen, the one set on the component is written to the player data, so the
    // path below and later readers see a real name.
    if (PlayerData::CurrentEpisodeFile().empty() && episode) PlayerData::CurrentEpisodeFile(episode->name);
    const std::string path = "Episodes/" + PlayerData::CurrentEpisodeFile();
    // A chosen episode that is not among the resources leaves the one set on the component in
    // place.
    if (engine::Resources::Exists(path))
        if (auto* loaded = engine::Resources::Load<EpisodeStructure>(path)) episode = loaded;
    if (!episode || episode->EpisodeParts.empty()) {
        Debug::LogError("ERROR: EpisodeManager has no episode with parts to play (CurrentEpisodeFile: \"" +
                        PlayerData::CurrentEpisodeFile() + "\")");
        return;
    }
    _pooledObjects.clear();
    // Runs before OnEnable subscribes, and RunStartStep later relies on the slots built here.
    PoolEpisodeObjects();
    LoadEpisodeShaders(episode);
}

void EpisodeManager::OnEnable() {
    // Apart from battles, which go through HandleEventAllEnemiesKilled and its delay, the end of a
    // part calls NextEpisodePart directly.
    _subs.Add(EnemyManager::EventAllEnemiesKilled, this, &EpisodeManager::HandleEventAllEnemiesKilled);
    _subs.Add(VideoManager::EventVideoEnded, this, &EpisodeManager::NextEpisodePart);
    _subs.Add(BasePanel::EventPanelClosed, this, &EpisodeManager::NextEpisodePart);
    _subs.Add(Puzzle::EventPuzzleSolved, this, &EpisodeManager::NextEpisodePart);
    _subs.Add(InfinitePlaneManager::OnCenterPlaced, this, &EpisodeManager::SetSpawnOffset);
    _subs.Add(Puzzle::EventStartedSubepisode, this, &EpisodeManager::StartSubEpisode);
    _subs.Add(EnemyBehaviourStartSubepisode::EventStartedSubepisode, this, &EpisodeManager::StartSubEpisode);
    _subs.Add(AudioManager::EventAudioEnded, this, &EpisodeManager::NextEpisodePart);
    _subs.Add(GameoverPanel::EventButtonTryAgainPressed, this, &EpisodeManager::ResetEpisodeOnCurrentPart);
    _subs.Add(GameoverPanel::EventButtonQuitPressed, this, &EpisodeManager::LoadMenuScene);
}

void EpisodeManager::OnDisable() {
    _subs.Clear();
    _restartPart = -1;
}

void EpisodeManager::Start() { RunStartStep(); }

// Shared by Start, StartSubEpisode and RestartStep. It starts whatever _currentEpisodePart points
// at, so callers set episode and index first. The check on top covers an Awake that gave up
// without a playable episode.
void EpisodeManager::RunStartStep() {
    if (!episode || episode->EpisodeParts.empty()) return;
    if (EventDefaultMusicUpdated.HasListeners())
        EventDefaultMusicUpdated.Raise(episode->PartMusic, episode->GenericMusic);
    if (const EpisodePart* part = CurrentPart()) StartEpisodePart(*part);
    _sceneChanging = false;
}

// Null when the index is outside the list, as happens after the last part: index 3 of 3 parts. The
// pointer leads into the episode's own list, so it should not be kept across a change of that
// list.
const EpisodePart* EpisodeManager::CurrentPart() const {
    if (!episode || _currentEpisodePart < 0 || _currentEpisodePart >= static_cast<int>(episode->EpisodeParts.size()))
        return nullptr;
    return &episode->EpisodeParts[static_cast<size_t>(_currentEpisodePart)];
}

// ---- pooling ----

void EpisodeManager::PoolEpisodeObjects() {
    // Every part adds exactly one slot, empty for videos, audio, scanning and failed parts, so
    // slot and part share an index. Video, Battle, Menu gives empty, enemy, panel. The breaks in
    // the error branches leave the switch only and still reach the push.
    for (const EpisodePart& part : episode->EpisodeParts) {
        Ref<GameObject> slot;
        switch (part.Type) {
            case PartType::Puzzle:
                if (!part.Puzzle) {
                    Debug::LogError("ERROR: a Puzzle part of '" + episode->name + "' has no puzzle template");
                    break;
                }
                if (GameObject* go = engine::Instantiate(*part.Puzzle, _spawnOffset, engine::QuaternionIdentity)) {
                    go->SetActive(false);
                    slot = go;
                    // With several puzzle parts the last one pooled is remembered here, and
                    // ActivePuzzleAlreadyOnScene looks at that one alone.
                    _instantiatedPuzzle = go->GetComponent<Puzzle>();
                }
                break;
            case PartType::Menu:
                if (!canvasManager || !part.MenuPanel) {
                    Debug::LogError("ERROR: a Menu part of '" + episode->name + "' has no panel or no canvas manager");
                    break;
                }
                if (BasePanel* panel = canvasManager->InstantiatePanel(part.MenuPanel)) {
                    panel->GetGameObject().SetActive(false);
                    slot = &panel->GetGameObject();
                }
                break;
            case PartType::Battle:
                if (!enemyManager || !part.Enemy) {
                    Debug::LogError("ERROR: a Battle part of '" + episode->name + "' has no enemy or no enemy manager");
                    break;
                }
                if (Enemy* enemy = enemyManager->SpawnEnemy(part.Enemy->name, nullptr, _spawnOffset)) {
                    enemy->GetGameObject().SetActive(false);
                    slot = &enemy->GetGameObject();
                    // Back to the enemy pool at once; we have not subscribed yet, so its all-killed news is not ours.
                    enemyManager->ReturnEnemyToPoolImmediate(enemy);
                }
                break;
            default:
                break;
        }
        _pooledObjects.push_back(slot);
    }
}

void EpisodeManager::PullObjectFromPool(int index) {
    if (!episode || index < 0 || index >= static_cast<int>(episode->EpisodeParts.size()) ||
        index >= static_cast<int>(_pooledObjects.size())) {
        Debug::LogError("ERROR: EpisodeManager has no pooled object for part " + std::to_string(index));
        return;
    }
    GameObject* pooled = _pooledObjects[static_cast<size_t>(index)].Get();
    if (!pooled) {
        Debug::LogError("ERROR: the pooled object of part " + std::to_string(index) + " is missing");
        return;
    }
    // A battle enemy belongs to the enemy manager's pool, so it is asked for by name instead of
    // being switched on here.
    if (episode->EpisodeParts[static_cast<size_t>(index)].Type != PartType::Battle) {
        pooled->SetActive(true);
        // The object was created with the offset known in Awake; the centre may have been placed
        // since, so it is moved to the current one.
        pooled->GetTransform().SetPosition(_spawnOffset);
    } else if (enemyManager) {
        enemyManager->SpawnEnemy(WithoutClone(pooled->name), nullptr, _spawnOffset);
    }
}

bool EpisodeManager::ActivePuzzleAlreadyOnScene() const {
    return _instantiatedPuzzle && _instantiatedPuzzle->GetGameObject().IsActiveInHierarchy();
}

void EpisodeManager::LoadEpisodeShaders(EpisodeStructure* ep) {
    if (!ep) return;
    // The cast gives null for an episode without a collection as well as for an asset of another
    // type, and both simply skip the warm-up.
    auto* collection = dynamic_cast<engine::ShaderVariantCollection*>(ep->shaderCollectionToPrewarmAtStartupAndroid);
    if (!collection || collection->IsWarmedUp()) return;
    Debug::Log("Warming up ShaderCollection for: " + ep->name);
    collection->WarmUp();
}

// ---- parts ----

void EpisodeManager::StartEpisodePart(const EpisodePart& part) {
    Debug::Log("EpisodeManager.StartEpisodePart: index " + std::to_string(_currentEpisodePart) + " type: " +
               EpisodePart::PartTypeName(part.Type) + " name: " + (episode ? episode->name : std::string()));
    InfinitePlaneManager* plane = infinitePlaneManager.Get();
    const bool isArPart = part.Type == PartType::Puzzle || part.Type == PartType::Battle;
    // The first puzzle or battle after placement takes the plane's present centre, which may
    // differ from the one reported at placement. The flag then keeps later parts on the same
    // offset.
    if (_canSpawnARContent && !_hasRecenteredAfterScanning && isArPart && plane) {
        _spawnOffset = plane->GetCenterPosition();
        _hasRecenteredAfterScanning = true;
        plane->SetNewCenter(_spawnOffset);
    }
    // Pool slots exist for the top episode only. Inside a sub-episode the index counts that
    // episode's parts, so menus and puzzles are instantiated afresh instead of being looked up.
    const bool topLevel = _subEpisodeStack.empty();
    switch (part.Type) {
        case PartType::Video:
            if (OnVideoPlay.HasListeners()) OnVideoPlay.Raise();
            if (plane) plane->SetCanPlaceCenter(false);
            if (videoManager) videoManager->PlayNewClip(part.Video, part.IsCornerVideo, false, part.VideoFadingType);
            break;
        case PartType::Menu:
            if (plane) plane->SetCanPlaceCenter(false);
            if (!topLevel) {
                if (canvasManager) canvasManager->InstantiatePanel(part.MenuPanel);
            } else if (_currentEpisodePart < static_cast<int>(_pooledObjects.size()) &&
                       _pooledObjects[static_cast<size_t>(_currentEpisodePart)]) {
                _pooledObjects[static_cast<size_t>(_currentEpisodePart)]->SetActive(true);
            } else {
                Debug::LogError("ERROR: the panel of part " + std::to_string(_currentEpisodePart) + " is missing");
            }
            break;
        case PartType::Scanning:
            if (plane && (_canSpawnARContent || plane->GetCurrentArea() > 0.0f)) {
                // Cleared before the scan is simulated, because SetSpawnOffset returns early while
                // it is true, and then this scanning part would not schedule its advance.
                _canSpawnARContent = false;
                plane->SimulateScanning();
            }
            if (plane) plane->SetCanPlaceCenter(true);
            break;
        case PartType::Audio:
            if (plane) plane->SetCanPlaceCenter(false);
            if (audioManager) audioManager->PlayNewClip(part.Audio, part.PreventSkip);
            break;
        case PartType::Puzzle:
        case PartType::Battle:
            if (plane) plane->SetCanPlaceCenter(true);
            if (part.Type == PartType::Battle) {
                StartBattleWaits();
            } else if (topLevel) {
                const int index = _currentEpisodePart;
                // The index is captured by value: the wait can last many frames, and
                // _currentEpisodePart may have moved by the time the callback runs.
                StartRoutine(WaitUntilARIsPlaced([this, index] { PullObjectFromPool(index); }));
            } else if (!ActivePuzzleAlreadyOnScene() && part.Puzzle) {
                if (GameObject* go = engine::Instantiate(*part.Puzzle, _spawnOffset, engine::QuaternionIdentity)) {
                    _instantiatedPuzzle = go->GetComponent<Puzzle>();
                    Debug::Log("_instantiatedPuzzle: " + go->name);
                }
            }
            break;
    }
    // Listeners hear of a puzzle or battle once its wait has been started, so its object may not
    // be in the scene yet.
    if (EventStartedEpisodePart.HasListeners()) EventStartedEpisodePart.Raise(_currentEpisodePart, part.Type);
}

// The two waits run one after the other because the distance is measured from _spawnOffset, which
// means nothing until the centre has been placed.
void EpisodeManager::StartBattleWaits() {
    StartRoutine(
        WaitUntilARIsPlaced([this] { StartRoutine(WaitUntilEnemyIsAtSafeDistance([this] { SpawnBattleEnemy(); })); }));
}

void EpisodeManager::SpawnBattleEnemy() {
    const EpisodePart* part = CurrentPart();
    if (!part || !part->Enemy || !enemyManager) {
        Debug::LogError("ERROR: the battle part " + std::to_string(_currentEpisodePart) + " has no enemy to spawn");
        return;
    }
    enemyManager->SpawnEnemy(part->Enemy->name, nullptr, _spawnOffset);
}

// Polls once a frame. When the centre is already placed the loop is skipped and the callback runs
// without a frame's wait.
Routine EpisodeManager::WaitUntilARIsPlaced(std::function<void()> callback) {
    Debug::Log("WaitUntilARIsPlaced Started ...");
    while (!_canSpawnARContent)
        co_await NextFrame();
    Debug::Log("WaitUntilARIsPlaced Finished!");
    if (callback) callback();
}

float EpisodeManager::SafeDistanceOf(const engine::Template* enemyTemplate) const {
    // Read off the template itself: an enemy first met in a sub-episode has no live instance yet.
    if (!enemyTemplate) return 0.0f;
    // With no template or no Enemy on its root the result is 0, and since no distance is below 0
    // the battle then starts without asking the player to step back.
    if (const auto enemy = engine::ReadRootComponent<Enemy>(*enemyTemplate))
        return enemy->safeDistanceRequiredToStartBattle;
    Debug::LogWarning("The enemy template '" + enemyTemplate->name +
                      "' has no Enemy on its root to read its safe distance from; using 0");
    return 0.0f;
}

// Holds the battle until the player is at least the enemy's safe distance from the spawn point.
// With 1.5 required, a player at 1.0 gets the message; at 1.5 or more it is hidden and the
// callback runs. The required distance is read once, before the loop.
Routine EpisodeManager::WaitUntilEnemyIsAtSafeDistance(std::function<void()> callback) {
    Debug::Log("WaitUntilEnemyIsAtSafeDistance Started ...");
    Ref<Player> player = GameManager::Instance() ? GameManager::Instance()->player.Get() : nullptr;
    if (!player) player = engine::FindObjectOfType<Player>();
    const EpisodePart* part = CurrentPart();
    const float safeDistance = SafeDistanceOf(part ? part->Enemy : nullptr);
    bool messageShown = false;
    float distance = 0.0f;
    while (true) {
        const Vector3 playerPosition = player ? player->GetTransform().GetPosition() : _spawnOffset;
        distance = glm::distance(playerPosition, _spawnOffset);
        Debug::Log("Player distance from Enemy being spawned: " + FloatText(distance) +
                   " distance required to Start Battle: " + FloatText(safeDistance));
        // The distance taken above is judged after this frame, so even a player who is far enough
        // away waits one frame.
        co_await NextFrame();
        if (!messageShown && distance < safeDistance) {
            MessageSystem::SetScreenBottomMessage(_STEP_BACK_MESSAGE);
            messageShown = true;
        }
        if (!(distance < safeDistance)) {
            // Hidden only if this routine showed it, so a message put up by someone else stays.
            if (messageShown) MessageSystem::HideScreenBottomMessage();
            Debug::Log("WaitUntilEnemyIsAtSafeDistance Finished!");
            if (callback) callback();
            co_return;
        }
    }
}

void EpisodeManager::SetSpawnOffset(Vector3 position) {
    Debug::Log("Setting spawn offset");
    // The first placement wins; later ones are ignored until a scanning part clears the flag.
    if (_canSpawnARContent) return;
    Debug::Log("Cannot spawn ar content, so setting offset actually");
    _canSpawnARContent = true;
    _spawnOffset = position;
    // Only a scanning part is finished by the placement itself. In a puzzle or battle part the
    // flag set above releases WaitUntilARIsPlaced instead.
    if (const EpisodePart* part = CurrentPart(); part && part->Type == PartType::Scanning)
        ScheduleAdvance(_DELAY_AFTER_SCANNING_PART_COMPLETE);
}

// Keeps the due time next to the delayed call so StartSubEpisode can work out what is left.
// Scheduled at 10 s with a delay of 4, it is due at 14; a sub-episode starting at 11 holds back 3.
void EpisodeManager::ScheduleAdvance(float delay) {
    _advanceDueTime = Time::time + delay;
    Invoke("NextEpisodePart", delay);
}

// ---- advancing ----

void EpisodeManager::NextEpisodePart() {
    if (!episode) return;
    if (_sceneChanging) {
        // The menu is already on its way; a late part-end must not start a second scene load.
        Debug::LogWarning("EpisodeManager.NextEpisodePart ignored: the scene is changing");
        return;
    }
    // A delayed advance belongs to the part that scheduled it; once that part has ended it must not end the next.
    CancelInvoke("NextEpisodePart");
    ++_currentEpisodePart;
    if (_currentEpisodePart < static_cast<int>(episode->EpisodeParts.size())) {
        StartEpisodePart(episode->EpisodeParts[static_cast<size_t>(_currentEpisodePart)]);
        return;
    }
    // Past the last part with nothing on the stack, the top episode itself is over. Otherwise a
    // sub-episode has ended and its parent takes over below.
    if (_subEpisodeStack.empty()) {
        Debug::Log("Episode finished!");
        LoadMenuScene();
        return;
    }
    EpisodeStructure* finished = episode;
    // Raised while episode still points at the sub-episode, before the parent is restored.
    if (EventSubEpisodeEnded.HasListeners()) EventSubEpisodeEnded.Raise(finished);
    // Copied, not referenced, because pop_back destroys the element.
    const SubEpisodeEntry top = _subEpisodeStack.back();
    _subEpisodeStack.pop_back();
    episode = top.episode;
    _currentEpisodePart = top.partIndex;
    const EpisodePart* restored = CurrentPart();
    const PartType kind = restored ? restored->Type : PartType::Video;
    // The parent's part is announced but not started again: it was only interrupted, and a second
    // start would spawn its content twice.
    if (EventStartedEpisodePart.HasListeners()) EventStartedEpisodePart.Raise(_currentEpisodePart, kind);
    // Video, menu and audio parts of the sub-episode switch placing off, so a scanning parent
    // needs it switched on again.
    if (kind == PartType::Scanning && infinitePlaneManager) infinitePlaneManager->SetCanPlaceCenter(true);
    // The parent's own delayed advance, held while the sub-episode ran, goes on with the time it had left.
    if (top.heldAdvance >= 0.0f) ScheduleAdvance(top.heldAdvance);
}

void EpisodeManager::StartSubEpisode(EpisodeStructure* newSubEpisode) {
    if (!newSubEpisode || newSubEpisode->EpisodeParts.empty()) {
        Debug::LogError("ERROR: EpisodeManager.StartSubEpisode was given no sub-episode with parts");
        return;
    }
    SubEpisodeEntry entry{_currentEpisodePart, episode};
    if (IsInvoking("NextEpisodePart")) {
        // A pending advance of the interrupted part would otherwise skip a part of the sub-episode.
        entry.heldAdvance = std::max(0.0f, _advanceDueTime - Time::time);
        CancelInvoke("NextEpisodePart");
    }
    _subEpisodeStack.push_back(entry);
    episode = newSubEpisode;
    _currentEpisodePart = 0;
    // Starts the sub-episode like a fresh episode, so listeners also get its own music.
    RunStartStep();
}

// ---- battles won and lost ----

void EpisodeManager::HandleEventAllEnemiesKilled() {
    // A restart destroys the enemies too, and that must not count as a win.
    if (_isRestartingEpisode || !episode) return;
    // Progress never drops: replaying the episode with index 1 at progress 4 gives max(4, 2),
    // still 4.
    PlayerData::PlayerEpisodeProgress(std::max(PlayerData::PlayerEpisodeProgress(), episode->episodeIndex + 1));
    if (allEpisodes) allEpisodes->lastEpisodeIndexComplete = episode->episodeIndex;
    if (OnBattleWon.HasListeners()) OnBattleWon.Raise(episode->episodeIndex + 1);
    DelayedNextEpisodePart();
    // Matched by the exact episode name, so renaming that asset would stop the event.
    if (episode->name == "Episode 4" && OnGameComplete.HasListeners()) OnGameComplete.Raise();
}

void EpisodeManager::DelayedNextEpisodePart() {
    const GameConfig* config = GameConfig::Instance();
    const float delay = config ? config->GetEpisodeDelayAfterCatchingKillingAllEnemies() : 4.0f;
    Debug::Log("DelayedNextEpisodePart()! Waiting " + FloatText(delay) + " secs before starting next ep ...");
    ScheduleAdvance(delay);
}

// Only reports the loss. The index stays on the lost battle, so the game-over panel's try-again
// can restart that part.
void EpisodeManager::BattleLost() {
    if (episode && OnBattleLost.HasListeners()) OnBattleLost.Raise(episode->episodeIndex + 1);
}

void EpisodeManager::ResetEpisodeOnCurrentPart() {
    if (!episode) return;
    if (OnTryAgain.HasListeners()) OnTryAgain.Raise(episode->episodeIndex + 1);
    // Remembered now because RestartStep runs about two frames later and refills the pool for this
    // part.
    _restartPart = _currentEpisodePart;
    ResetEpisode();
}

void EpisodeManager::ResetEpisode() {
    // Set before the enemies are destroyed, so an all-killed event raised by that call is ignored.
    // RestartStep clears it.
    _isRestartingEpisode = true;
    if (enemyManager) enemyManager->DestroyAllEnemies();
    // The step may run after this manager is gone, for instance when the scene changes within the
    // two frames. The Ref is then empty and the step does nothing.
    Ref<EpisodeManager> self = this;
    auto step = [self] {
        if (self) self->RestartStep();
    };
    if (SystemManager* system = SystemManager::Instance()) {
        system->NextFramesExecution(2, step);
    } else {
        Debug::LogWarning("No SystemManager in the scene; the episode restart counts its two frames itself");
        // The action is passed as a parameter because a coroutine copies its parameters into its
        // frame. A capture would live in the temporary lambda, which is gone before the two frames
        // have passed.
        StartRoutine([](auto action) -> Routine {
            co_await Frames(2);
            action();
        }(step));
    }
}

void EpisodeManager::RestartStep() {
    const EpisodePart* part =
        (_restartPart >= 0 && episode && _restartPart < static_cast<int>(episode->EpisodeParts.size()))
            ? &episode->EpisodeParts[static_cast<size_t>(_restartPart)]
            : nullptr;
    // DestroyAllEnemies also took the enemy this battle needs, so one is made, switched off and
    // returned to the pool before the part starts. Parts without an enemy skip this.
    if (part && part->Enemy && enemyManager) {
        if (Enemy* enemy = enemyManager->SpawnEnemy(part->Enemy->name, nullptr, _spawnOffset)) {
            enemy->GetGameObject().SetActive(false);
            // The pool slots index the episode loaded at creation: a battle inside a sub-episode has none.
            if (_subEpisodeStack.empty() && _restartPart < static_cast<int>(_pooledObjects.size()))
                _pooledObjects[static_cast<size_t>(_restartPart)] = &enemy->GetGameObject();
            enemyManager->ReturnEnemyToPoolImmediate(enemy);
        }
    }
    // Cleared only after the enemy has gone back to the pool, since that return can raise the
    // all-killed event, and before the part starts, so the coming battle can be won.
    _isRestartingEpisode = false;
    RunStartStep();
    if (EventEpisodeRestarted.HasListeners()) EventEpisodeRestarted.Raise();
}

void EpisodeManager::LoadMenuScene() {
    if (auto* session = engine::FindObjectOfType<engine::ar::ARSession>()) session->Reset();
    // From here on NextEpisodePart ignores part ends that still arrive while the menu loads.
    _sceneChanging = true;
    if (GameManager* game = GameManager::Instance())
        game->ResumeGame();
    else
        Time::timeScale = 1.0f;
    if (TransitionMenu::Instance)
        TransitionMenu::Instance->LoadScene("Menu");
    else
        SceneManager::LoadSceneAsync("Menu");
}
