/*
 * Serves the tuning values, letting an entry for the episode being played replace three of them.
 * Each such getter searches again through FindOverride, so a change of the stored current episode
 * takes effect at the next call.
 */
#include "game/episodes/GameConfig.h"

#include "game/framework/GameManager.h"
#include "game/saves/PlayerData.h"

GameConfig* GameConfig::Instance() {
    // Setting null empties the cache, so the next call asks the GameManager again.
    if (!_instance) {
        if (GameManager* gm = GameManager::Instance()) _instance = gm->gameConfig;
    }
    return _instance.Get();
}

void GameConfig::Instance(GameConfig* config) { _instance = config; }

const GameConfig::PlayerLevelConfigs* GameConfig::FindOverride() const {
    if (playerLevelConfigs.empty() || !episodesData) return nullptr;
    const std::string current = PlayerData::CurrentEpisodeFile();
    const auto& all = episodesData->allEpisodes;
    // The index only selects a catalogue entry; the match is by asset name. An entry with index 2
    // applies while the third catalogue episode's name is the stored one. With duplicates the
    // first wins.
    for (const PlayerLevelConfigs& entry : playerLevelConfigs) {
        if (entry.episodeIndex < 0 || entry.episodeIndex >= static_cast<int>(all.size())) continue;
        if (all[entry.episodeIndex].scriptableObjectName == current) return &entry;
    }
    return nullptr;
}

float GameConfig::GetPlayerDamageCooldown() const {
    const PlayerLevelConfigs* o = FindOverride();
    // A matching entry replaces the value even when its field was left at 0.
    return o ? o->playerDamageCooldown : PlayerDamageCooldown;
}

float GameConfig::GetPlayerSlimeClearedCooldown() const {
    const PlayerLevelConfigs* o = FindOverride();
    return o ? o->playerSlimeClearedCooldown : PlayerSlimeClearedCooldown;
}

float GameConfig::GetEpisodeDelayAfterCatchingKillingAllEnemies() const {
    const PlayerLevelConfigs* o = FindOverride();
    return o ? o->episodeDelayAfterCatchingKillingAllEnemies : EpisodeDelayAfterCatchingKillingAllEnemies;
}

int GameConfig::GetPlayerHealthWithExtraBatteries() const { return PlayerHealth + PlayerData::GetExtraLives(); }

void GameConfig::LoadContent(const Json& content, engine::LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    // Without a catalogue the count is 0, so each entry is reported.
    const int count = episodesData ? static_cast<int>(episodesData->allEpisodes.size()) : 0;
    for (size_t i = 0; i < playerLevelConfigs.size(); ++i) {
        const int index = playerLevelConfigs[i].episodeIndex;
        if (index < 0 || index >= count)
            ctx.Error("playerLevelConfigs[" + std::to_string(i) + "].episodeIndex",
                      "episode " + std::to_string(index) + " is not in the catalogue (" + std::to_string(count) +
                          " episodes); the entry never applies");
    }
}
