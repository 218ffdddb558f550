#pragma once
// The horde battle's spawn sounds: it moves to each small ghost's spawn point, starts the chatter on the first
// spawn after a wave announcement and pops once per spawn after a short random delay.
#include <optional>

#include "game/Prelude.h"

class AudioCaller;

class MiniGlorbSpawnSoundManager : public engine::Component {
    NAURO_TYPE(MiniGlorbSpawnSoundManager, engine::Component)
public:
    Ref<AudioCaller> pops;
    Ref<AudioCaller> chatter;
    bool activateChatter = true;
    Vector2 minMaxDelay{0.05f, 0.15f}; // seconds
    bool isFirst = true;

    static void Describe(TypeBuilder<MiniGlorbSpawnSoundManager>& t);

    void HandleGlorbSpawn(Vector3 position);
    void HandleWaveSpawn(int amount);
    // Plays `amount` pops, a random delay after each.
    Routine PopSounds(int amount);
    // A clip index of the caller's list in [0, count - 1), the last clip never chosen (0 with a single clip);
    // none for an empty list or no caller.
    static std::optional<int> RandomClipIndex(const AudioCaller* caller);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine PopLater(float delay);
    void PlayPop();

    Subscriptions _subs{this};
};
