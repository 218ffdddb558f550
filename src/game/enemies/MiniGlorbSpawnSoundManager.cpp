/*
 * Plays the sounds of a horde's spawns from two events of the spawner. Each ghost's spawn moves
 * this object there and starts one delayed pop, and the first spawn can also start the chatter.
 * The wave event sets the first-spawn flag again; as the spawner raises it once a wave's ghosts
 * are out, it prepares for the wave after.
 */
#include "game/enemies/MiniGlorbSpawnSoundManager.h"

#include "game/enemies/MiniGlorbSpawnerEnemy.h"
#include "game/media/AudioCaller.h"

void MiniGlorbSpawnSoundManager::Describe(TypeBuilder<MiniGlorbSpawnSoundManager>& t) {
    t.Field("pops", &MiniGlorbSpawnSoundManager::pops)
        .Field("chatter", &MiniGlorbSpawnSoundManager::chatter)
        .Field("activateChatter", &MiniGlorbSpawnSoundManager::activateChatter)
        .Field("minMaxDelay", &MiniGlorbSpawnSoundManager::minMaxDelay)
        .Field("isFirst", &MiniGlorbSpawnSoundManager::isFirst);
    t.Method("PopSounds", &MiniGlorbSpawnSoundManager::PopSounds);
}

void MiniGlorbSpawnSoundManager::OnEnable() {
    _subs.Add(MiniGlorbSpawnerEnemy::eventOnGlorbSpawn, this, &MiniGlorbSpawnSoundManager::HandleGlorbSpawn);
    _subs.Add(MiniGlorbSpawnerEnemy::eventOnWaveSpawn, this, &MiniGlorbSpawnSoundManager::HandleWaveSpawn);
}

void MiniGlorbSpawnSoundManager::OnDisable() { _subs.Clear(); }

std::optional<int> MiniGlorbSpawnSoundManager::RandomClipIndex(const AudioCaller* caller) {
    if (!caller || caller->audioLinkers.empty()) return std::nullopt;
    // With four clips this is Range(0, 3), which gives 0, 1 or 2.
    return Random::Range(0, static_cast<int>(caller->audioLinkers.size()) - 1);
}

void MiniGlorbSpawnSoundManager::HandleGlorbSpawn(Vector3 position) {
    GetTransform().SetPosition(position);
    if (isFirst) {
        if (activateChatter)
            if (AudioCaller* caller = chatter.Get())
                if (const auto index = RandomClipIndex(caller)) caller->Play(*index);
        isFirst = false;
    }
    // Each spawn starts its own routine, so several pops can be waiting at once.
    StartRoutine(PopLater(Random::Range(minMaxDelay.x, minMaxDelay.y)));
}

void MiniGlorbSpawnSoundManager::HandleWaveSpawn(int amount) {
    // A wave of one ghost or none silences the chatter; a larger one leaves it running.
    if (amount <= 1)
        if (AudioCaller* caller = chatter.Get()) caller->Stop();
    isFirst = true;
}

void MiniGlorbSpawnSoundManager::PlayPop() {
    if (AudioCaller* caller = pops.Get())
        if (const auto index = RandomClipIndex(caller)) caller->PlayOneShot(*index);
}

Routine MiniGlorbSpawnSoundManager::PopLater(float delay) {
    co_await Seconds(delay);
    PlayPop();
}

Routine MiniGlorbSpawnSoundManager::PopSounds(int amount) {
    for (int i = 0; i < amount; ++i) {
        PlayPop();
        co_await Seconds(Random::Range(minMaxDelay.x, minMaxDelay.y));
    }
}
