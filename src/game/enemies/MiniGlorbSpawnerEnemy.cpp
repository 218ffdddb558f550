/*
 * Runs a horde battle as a loop between waves and kills. Update checks the time since the last
 * decision and the kills still owed, then SpawnNextWave moves through the wave table and goes on
 * with random waves after its end. Ghosts leave through one spawner behaviour, whose events feed
 * the counters that the wave decision and the cap on living ghosts read. Kills also raise the
 * difficulty in stages, and the last one starts the end cut-scene. A RANDOM table entry is sent in
 * chunks, with a lock holding the wave index until it is used up.
 */
#include "game/enemies/MiniGlorbSpawnerEnemy.h"

#include <algorithm>

#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"
#include "game/effects/BlurActivator.h"
#include "game/framework/SystemManager.h"
#include "game/player/RankMeter.h"

namespace {
// The method table, Invoke and IsInvoking have to agree on this name, or the delayed last wave
// would not be found.
constexpr const char* kSpawnCurrentEnemyWave = "SpawnCurrentEnemyWave";
constexpr int kWaveEndTriggerFrames = 3;
} // namespace

void MiniGlorbSpawnerEnemy::MiniGlorbWave::Describe(TypeBuilder<MiniGlorbWave>& t) {
    t.Field("numEnemies", &MiniGlorbWave::numEnemies)
        .Field("timeToSpawn", &MiniGlorbWave::timeToSpawn)
        .Field("spawnDirection", &MiniGlorbWave::spawnDirection)
        .Field("spawnType", &MiniGlorbWave::spawnType)
        .Field("waitForPrevious", &MiniGlorbWave::waitForPrevious)
        .Field("overrideWaitOnSpawnedNum", &MiniGlorbWave::overrideWaitOnSpawnedNum)
        .Field("numFormationHosts", &MiniGlorbWave::numFormationHosts)
        .Field("IsLastWave", &MiniGlorbWave::IsLastWave);
}

void MiniGlorbSpawnerEnemy::Describe(TypeBuilder<MiniGlorbSpawnerEnemy>& t) {
    t.Field("maxSpawnedEnemies", &MiniGlorbSpawnerEnemy::maxSpawnedEnemies)
        .Field("totalEnemies", &MiniGlorbSpawnerEnemy::totalEnemies)
        .Field("miniGlorbWaves", &MiniGlorbSpawnerEnemy::miniGlorbWaves)
        .Field("minRandomEnemies", &MiniGlorbSpawnerEnemy::minRandomEnemies)
        .Field("maxRandomEnemies", &MiniGlorbSpawnerEnemy::maxRandomEnemies)
        .Field("clusterChance", &MiniGlorbSpawnerEnemy::clusterChance)
        .Field("randomWaveDuration", &MiniGlorbSpawnerEnemy::randomWaveDuration)
        .Field("currentRandomWaveDuration", &MiniGlorbSpawnerEnemy::currentRandomWaveDuration)
        .Field("randomWaveMinimumDelay", &MiniGlorbSpawnerEnemy::randomWaveMinimumDelay)
        .Field("leftSpawnPositions", &MiniGlorbSpawnerEnemy::leftSpawnPositions)
        .Field("rightSpawnPositions", &MiniGlorbSpawnerEnemy::rightSpawnPositions)
        .Field("backSpawnPositions", &MiniGlorbSpawnerEnemy::backSpawnPositions)
        .Field("leftClusterSpawnPositions", &MiniGlorbSpawnerEnemy::leftClusterSpawnPositions)
        .Field("rightClusterSpawnPositions", &MiniGlorbSpawnerEnemy::rightClusterSpawnPositions)
        .Field("backClusterSpawnPositions", &MiniGlorbSpawnerEnemy::backClusterSpawnPositions)
        .Field("leftLineSpawnPositions", &MiniGlorbSpawnerEnemy::leftLineSpawnPositions)
        .Field("rightLineSpawnPositions", &MiniGlorbSpawnerEnemy::rightLineSpawnPositions)
        .Field("backLineSpawnPositions", &MiniGlorbSpawnerEnemy::backLineSpawnPositions)
        .Field("clockSpawnPositions", &MiniGlorbSpawnerEnemy::clockSpawnPositions)
        .Field("difficultyTrigger", &MiniGlorbSpawnerEnemy::difficultyTrigger)
        .Field("difficultyEnemiesRemainingCount", &MiniGlorbSpawnerEnemy::difficultyEnemiesRemainingCount)
        .Field("enemyBehaviourSpawner", &MiniGlorbSpawnerEnemy::enemyBehaviourSpawner)
        .Field("cutsceneBehaviourSpawner", &MiniGlorbSpawnerEnemy::cutsceneBehaviourSpawner)
        .Field("rankMeter", &MiniGlorbSpawnerEnemy::rankMeter);
    t.Method("SpawnNextWave", &MiniGlorbSpawnerEnemy::SpawnNextWave)
        .Method("SpawnWave", &MiniGlorbSpawnerEnemy::SpawnWave)
        .Method(kSpawnCurrentEnemyWave, &MiniGlorbSpawnerEnemy::SpawnCurrentEnemyWave)
        .Method("SpawnRandomWave", &MiniGlorbSpawnerEnemy::SpawnRandomWave)
        .Method("SpawnEndCutscene", &MiniGlorbSpawnerEnemy::SpawnEndCutscene)
        .Method("DisableScreenBlur", &MiniGlorbSpawnerEnemy::DisableScreenBlur);
}

// ---- set-up ----

void MiniGlorbSpawnerEnemy::Awake() {
    Enemy::Awake();
    _enemyBehaviourCustomTrigger = GetComponent<EnemyBehaviourCustomTrigger>();
    _currentSpawnTime = Time::time;
    // Set whatever the data says, so that the final entry takes the delayed start in SpawnWave.
    if (!miniGlorbWaves.empty()) miniGlorbWaves.back().IsLastWave = true;
}

void MiniGlorbSpawnerEnemy::OnEnable() {
    Enemy::OnEnable();
    // The events belong to the class, not to one spawner, so spawns and kills from other spawners
    // that raise them are counted as well.
    _counterSubs.Add(EnemyBehaviourEnemySpawner::EventEnemySpawned, this,
                     &MiniGlorbSpawnerEnemy::IncreaseEnemySpawnedCounter);
    _counterSubs.Add(EnemyBehaviourEnemySpawner::EventChildEnemyKilled, this,
                     &MiniGlorbSpawnerEnemy::DecreaseEnemySpawnedCounter);
    DisableScreenBlur();
    // Restarts the wait, so time spent disabled does not bring the next wave forward.
    _currentSpawnTime = Time::time;
}

void MiniGlorbSpawnerEnemy::OnDisable() {
    Enemy::OnDisable();
    _counterSubs.Clear();
}

void MiniGlorbSpawnerEnemy::Start() {
    // The search result replaces a rank meter set in the data.
    rankMeter = engine::FindObjectOfType<RankMeter>();
    if (RankMeter* meter = rankMeter.Get()) meter->SetGlorbMode(true);
}

void MiniGlorbSpawnerEnemy::DisableScreenBlur() {
    if (auto* blur = engine::FindObjectOfType<BlurActivator>()) blur->SetEnabled(false);
}

// ---- the wave decision ----

void MiniGlorbSpawnerEnemy::Update() {
    Enemy::Update();
    const float total = static_cast<float>(totalEnemies);
    // Random waves come faster as the horde is used up: with a duration of 10 and 40 of 100 ghosts
    // spawned, the share is 4 and the wait 6 seconds, held at or above randomWaveMinimumDelay. A
    // total of 0 keeps the full duration.
    const float share = total != 0.0f ? randomWaveDuration * static_cast<float>(_spawnedEnemiesCount) / total : 0.0f;
    currentRandomWaveDuration = Mathf::Clamp(randomWaveDuration - share, randomWaveMinimumDelay, randomWaveDuration);

    const int next = _currentEnemyWave + 1;
    const float wait =
        HasTableWave(next) ? miniGlorbWaves[static_cast<size_t>(next)].timeToSpawn : currentRandomWaveDuration;
    const bool waited = Time::time - _currentSpawnTime >= wait;
    // Two ways to be done: enough kills since the last wave, or few enough ghosts alive. After a
    // wave of 10 with an override of 3, the next may start at 3 alive, though only 7 have been
    // killed.
    const bool killsDone = _toKillBeforeNextWave < 1 || _currentSpawnedEnemies <= _spawnedEnemiesOverride;
    // The last table wave starts after its own delay; no decision is taken until it has, or a random wave's
    // decision would move the wave index past the table and the delayed start would spawn a random wave instead.
    const bool lastWavePending = IsInvoking(kSpawnCurrentEnemyWave);
    if (waited && killsDone && _enemiesKilled < totalEnemies && !lastWavePending) SpawnNextWave();
}

void MiniGlorbSpawnerEnemy::SpawnNextWave() {
    // Restarted before the cap test, so a blocked wave is tried again after another full wait
    // instead of on each frame.
    _currentSpawnTime = Time::time;
    _spawnedEnemiesOverride = 0;

    const int next = _currentEnemyWave + 1;
    const MiniGlorbWave* nextWave = HasTableWave(next) ? &miniGlorbWaves[static_cast<size_t>(next)] : nullptr;
    // With a cap of 20 and 15 alive, a wave of 5 passes and a wave of 6 is blocked. Past the table
    // there is no size to add, so only the living ghosts count.
    const bool blocked = _currentSpawnedEnemies > maxSpawnedEnemies ||
                         (nextWave && _currentSpawnedEnemies + nextWave->numEnemies > maxSpawnedEnemies);
    // A RANDOM wave may pass even when blocked, because SpawnRandomWave cuts its own number to fit
    // the cap.
    if (blocked && !(nextWave && nextWave->spawnType == ESPAWN_TYPE::RANDOM)) {
        Debug::LogWarning("Warning: Trying to spawn a mini glorb wave, but prevented it due to the sum of enemies "
                          "being larger than " +
                          std::to_string(maxSpawnedEnemies));
        return;
    }

    // While a RANDOM entry still has ghosts to send, the index stays on it and each decision sends
    // another chunk.
    if (!_randomWaveLock) ++_currentEnemyWave;
    if (!HasTableWave(_currentEnemyWave)) {
        _spawnedEnemiesOverride = 0;
        SpawnRandomWave();
        return;
    }
    const MiniGlorbWave& wave = miniGlorbWaves[static_cast<size_t>(_currentEnemyWave)];
    if (HasTableWave(_currentEnemyWave + 1)) {
        const MiniGlorbWave& after = miniGlorbWaves[static_cast<size_t>(_currentEnemyWave + 1)];
        // The condition is stored on the following entry but counts this wave's size, so it has to
        // be set up now, before this wave's ghosts can be killed.
        if (after.waitForPrevious) {
            _toKillBeforeNextWave = wave.numEnemies;
            _spawnedEnemiesOverride = after.overrideWaitOnSpawnedNum;
        }
    }
    if (!_randomWaveLock)
        SpawnWave();
    else
        SpawnRandomWave();
}

void MiniGlorbSpawnerEnemy::SpawnWave() {
    if (!HasTableWave(_currentEnemyWave)) {
        SpawnRandomWave();
        return;
    }
    const MiniGlorbWave& wave = miniGlorbWaves[static_cast<size_t>(_currentEnemyWave)];
    // The last entry's delay counts twice: Update has already waited timeToSpawn before the
    // decision, and Invoke waits it again. With a value of 5, the wave starts about 10 seconds
    // after the previous decision.
    if (wave.IsLastWave)
        Invoke(kSpawnCurrentEnemyWave, wave.timeToSpawn);
    else
        SpawnCurrentEnemyWave();
}

void MiniGlorbSpawnerEnemy::SpawnCurrentEnemyWave() {
    // The index is read when this runs, not when Invoke was called, so it must not move during the
    // delay; Update holds back its decisions for that reason.
    if (HasTableWave(_currentEnemyWave))
        StartRoutine(WaveRoutine(_currentEnemyWave));
    else
        SpawnRandomWave();
}

// ---- spawning ----

const std::vector<Ref<Transform>>& MiniGlorbSpawnerEnemy::PositionsFor(ESPAWN_TYPE type, ESPAWN_DIRECTION side) const {
    // A side other than LEFT or RIGHT gets the back list. CLOCK has one list for all sides, and
    // types without a case of their own use the spread lists. The result refers to a member, so it
    // is valid only as long as this object.
    switch (type) {
        case ESPAWN_TYPE::CLUSTER:
            return side == ESPAWN_DIRECTION::LEFT    ? leftClusterSpawnPositions
                   : side == ESPAWN_DIRECTION::RIGHT ? rightClusterSpawnPositions
                                                     : backClusterSpawnPositions;
        case ESPAWN_TYPE::LINE:
            return side == ESPAWN_DIRECTION::LEFT    ? leftLineSpawnPositions
                   : side == ESPAWN_DIRECTION::RIGHT ? rightLineSpawnPositions
                                                     : backLineSpawnPositions;
        case ESPAWN_TYPE::CLOCK:
            return clockSpawnPositions;
        default:
            return side == ESPAWN_DIRECTION::LEFT    ? leftSpawnPositions
                   : side == ESPAWN_DIRECTION::RIGHT ? rightSpawnPositions
                                                     : backSpawnPositions;
    }
}

bool MiniGlorbSpawnerEnemy::SpawnOneAt(Transform* point) {
    EnemyBehaviourEnemySpawner* spawner = enemyBehaviourSpawner.Get();
    // A missing spawner or point costs one ghost, not the wave: the error is logged and the
    // callers' loops go on.
    if (!spawner || !point) {
        Debug::LogError("ERROR: MiniGlorbSpawnerEnemy '" + GetGameObject().name +
                        "': " + (!spawner ? "no enemyBehaviourSpawner" : "an empty spawn position list or entry") +
                        "; the small ghost is not spawned.");
        return false;
    }
    // The point has to be set before the behaviour is enabled. The counters are not touched here;
    // they change when the spawner's event reaches IncreaseEnemySpawnedCounter.
    spawner->spawnTransform = point;
    spawner->EnableBehaviour();
    spawner->DisableBehaviour();
    if (eventOnGlorbSpawn.HasListeners()) eventOnGlorbSpawn.Raise(point->GetPosition());
    return true;
}

void MiniGlorbSpawnerEnemy::FireWaveEndTriggerLater() {
    // The callback holds its own reference instead of this object, and tests it when it runs, some
    // frames later.
    const Ref<EnemyBehaviourCustomTrigger> trigger = _enemyBehaviourCustomTrigger;
    const auto fire = [trigger] {
        if (trigger) trigger->EnableBehaviour();
    };
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(kWaveEndTriggerFrames, fire);
    else
        StartRoutine([](auto action) -> Routine {
            // The action comes in as a parameter, which the coroutine keeps in its own frame. A
            // capture would live in the temporary lambda, which is gone by the time the wait ends.
            co_await Frames(kWaveEndTriggerFrames);
            action();
        }(fire));
}

Routine MiniGlorbSpawnerEnemy::WaveRoutine(int waveIndex) {
    // Copied, because the routine is suspended between ghosts and a reference into the table would
    // dangle if the table were reallocated meanwhile.
    const MiniGlorbWave wave = miniGlorbWaves[static_cast<size_t>(waveIndex)];
    if (wave.spawnType == ESPAWN_TYPE::RANDOM) {
        // Locked before the call, since SpawnRandomWave releases the lock itself when the first
        // chunk already covers the whole wave. Setting it afterwards would hold the index on a
        // finished wave.
        _randomWaveLock = true;
        SpawnRandomWave();
        co_return;
    }
    const std::vector<Ref<Transform>>& points = PositionsFor(wave.spawnType, wave.spawnDirection);
    for (int i = 0; i < wave.numEnemies; ++i) {
        Transform* point = nullptr;
        if (!points.empty()) {
            const int n = static_cast<int>(points.size());
            const int k = i % n;
            // A clock wave from the left walks the ring in reverse: with 12 points, ghosts 0, 1
            // and 2 take points 11, 10 and 9, and ghost 12 starts again at 11.
            const bool backwards =
                wave.spawnType == ESPAWN_TYPE::CLOCK && wave.spawnDirection == ESPAWN_DIRECTION::LEFT;
            point = points[static_cast<size_t>(backwards ? n - 1 - k : k)].Get();
        }
        if (i == 0) {
            if (wave.spawnType == ESPAWN_TYPE::SPREAD)
                Debug::Log("### Spawning Spreaded Glorb Wave ### ");
            else if (wave.spawnType == ESPAWN_TYPE::CLUSTER)
                Debug::Log("### Spawning Cluster Glorb Wave ### ");
            else if (wave.spawnType == ESPAWN_TYPE::CLOCK)
                Debug::Log("### Spawning Clock Glorb Wave ### ");
        }
        SpawnOneAt(point);
        // One ghost per frame spreads the cost of a large wave; a wave of 10 takes about 10
        // frames.
        co_await NextFrame();
    }
    Debug::Log("Glorb Wave with " + std::to_string(wave.numEnemies) + " Enemies");
    // Raised after the last ghost, with the size from the table, even if some spawns failed.
    if (eventOnWaveSpawn.HasListeners()) eventOnWaveSpawn.Raise(wave.numEnemies);
    FireWaveEndTriggerLater();
}

void MiniGlorbSpawnerEnemy::SpawnRandomWave() {
    Debug::Log("### Spawning Random Glorb Wave ###");
    // This draw stands only past the end of the table; a table entry replaces it below.
    int n = Random::Range(minRandomEnemies, maxRandomEnemies);
    if (HasTableWave(_currentEnemyWave)) {
        // A RANDOM table wave goes out in chunks, booked before the cap below.
        const int size = miniGlorbWaves[static_cast<size_t>(_currentEnemyWave)].numEnemies;
        // For a wave of 12 with a minimum of 3 and a cap of 8, a first chunk of 7 leaves 5. A
        // second of 4 leaves 1, which is under the minimum and goes out as it is; the booked sum
        // reaches 12, and the lock opens for the next entry.
        const int left = size - _thisRandomEnemiesSpawned;
        if (left < minRandomEnemies)
            n = left;
        else
            n = Random::Range(minRandomEnemies,
                              std::clamp(left, minRandomEnemies, std::max(minRandomEnemies, maxSpawnedEnemies)));
        n = std::min(n, size - _thisRandomEnemiesSpawned);
        _thisRandomEnemiesSpawned += n;
        if (_thisRandomEnemiesSpawned >= size) {
            _thisRandomEnemiesSpawned = 0;
            _randomWaveLock = false;
        }
    }
    // Keeps the battle within its total: with 97 of 100 spawned, a draw of 5 becomes 3. Otherwise
    // the cap applies: with 18 alive and a cap of 20, 5 becomes 2. A result of 0 or less spawns
    // nothing, but the wave event and the trigger still follow.
    const int remainder = totalEnemies - _spawnedEnemiesCount;
    if (n > remainder)
        n = remainder;
    else if (_currentSpawnedEnemies + n > maxSpawnedEnemies)
        n = maxSpawnedEnemies - _currentSpawnedEnemies;

    // One side is drawn for the whole wave, while the choice between its two lists is made for
    // each ghost.
    const auto side = static_cast<ESPAWN_DIRECTION>(Random::Range(0, 3));
    const std::vector<Ref<Transform>>& spread = PositionsFor(ESPAWN_TYPE::SPREAD, side);
    const std::vector<Ref<Transform>>& cluster = PositionsFor(ESPAWN_TYPE::CLUSTER, side);
    for (int i = 0; i < n; ++i) {
        // A higher clusterChance sends more ghosts to the spread points: at 0.3, about 70% use the
        // cluster points.
        const std::vector<Ref<Transform>>& points = Random::value() >= clusterChance ? cluster : spread;
        // Unlike a table wave, these ghosts go out in a single frame. An empty list gives a null
        // point, which SpawnOneAt logs and skips.
        SpawnOneAt(points.empty() ? nullptr : points[static_cast<size_t>(i) % points.size()].Get());
    }
    Debug::Log("Random Glorb Wave with " + std::to_string(n) + " Enemies");
    if (eventOnWaveSpawn.HasListeners()) eventOnWaveSpawn.Raise(n);
    FireWaveEndTriggerLater();
}

void MiniGlorbSpawnerEnemy::SpawnEndCutscene() {
    // Without a cut-scene spawner the battle ends with no extra spawn.
    if (EnemyBehaviourEnemySpawner* cutscene = cutsceneBehaviourSpawner.Get()) {
        cutscene->EnableBehaviour();
        cutscene->DisableBehaviour();
    }
}

// ---- counting ----

void MiniGlorbSpawnerEnemy::IncreaseEnemySpawnedCounter(GameObject*) {
    // The first count is of ghosts alive and falls with each kill; the second is of ghosts spawned
    // so far, which SpawnRandomWave holds against the total.
    ++_currentSpawnedEnemies;
    ++_spawnedEnemiesCount;
}

void MiniGlorbSpawnerEnemy::DecreaseEnemySpawnedCounter(Enemy* killed) {
    --_currentSpawnedEnemies;
    --_toKillBeforeNextWave;
    ++_enemiesKilled;
    if (RankMeter* meter = rankMeter.Get()) meter->GlorbKilled();

    const int remaining = totalEnemies - _enemiesKilled;
    // At most one stage is passed per kill, so the entries should fall in value. With 50 and 20
    // out of 100 ghosts, the 50th kill starts stage 1 and the 80th stage 2.
    if (_currentDifficultyStage < static_cast<int>(difficultyEnemiesRemainingCount.size()) &&
        difficultyEnemiesRemainingCount[static_cast<size_t>(_currentDifficultyStage)] >=
            static_cast<float>(remaining)) {
        ++_currentDifficultyStage;
        if (EnemyBehaviourCustomTrigger* trigger = _enemyBehaviourCustomTrigger.Get()) {
            // The stage number, counted from 1, is appended to the trigger name.
            // FireWaveEndTriggerLater enables this same component, so later wave ends carry the
            // last name set here.
            trigger->customTrigger.triggerName = difficultyTrigger + std::to_string(_currentDifficultyStage);
            trigger->EnableBehaviour();
        }
    }
    // Equality makes this run on the one kill that reaches the total, not on later ones. That last
    // enemy takes over this spawner's own delay before it returns to the pool.
    if (_enemiesKilled == totalEnemies) {
        if (killed) killed->customDelayToReturnToPoolAfterKill = customDelayToReturnToPoolAfterKill;
        SpawnEndCutscene();
    }
}
