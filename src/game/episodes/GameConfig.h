#pragma once
// The tuning asset: the player's lives and damage windows and the pause after a won battle, with per-episode
// overrides picked by the episode being played.
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/Episodes.h"

class GameConfig : public engine::Asset {
    NAURO_TYPE(GameConfig, engine::Asset)
public:
    // One override entry; it applies while the episode at `episodeIndex` in the catalogue is being played.
    struct PlayerLevelConfigs {
        int episodeIndex = 0;
        float playerDamageCooldown = 0.0f;
        float playerSlimeClearedCooldown = 0.0f;
        float episodeDelayAfterCatchingKillingAllEnemies = 4.0f;
        static void Describe(engine::TypeBuilder<PlayerLevelConfigs>& t) {
            t.Field("episodeIndex", &PlayerLevelConfigs::episodeIndex)
                .Field("playerDamageCooldown", &PlayerLevelConfigs::playerDamageCooldown)
                .Field("playerSlimeClearedCooldown", &PlayerLevelConfigs::playerSlimeClearedCooldown)
                .Field("episodeDelayAfterCatchingKillingAllEnemies",
                       &PlayerLevelConfigs::episodeDelayAfterCatchingKillingAllEnemies);
        }
    };

    Episodes* episodesData = nullptr;
    int PlayerHealth = 0;              // lives before battery prizes
    float PlayerDamageCooldown = 0.0f; // seconds without damage after a hit
    float PlayerSlimeClearedCooldown = 0.0f;
    float PlayerInvulnerableTimeOnBattleStart = 0.0f;
    float EpisodeDelayAfterCatchingKillingAllEnemies = 4.0f; // seconds between a won battle and the next part
    std::vector<PlayerLevelConfigs> playerLevelConfigs;

    static void Describe(engine::TypeBuilder<GameConfig>& t) {
        t.Field("episodesData", &GameConfig::episodesData)
            .Field("PlayerHealth", &GameConfig::PlayerHealth)
            .Field("PlayerDamageCooldown", &GameConfig::PlayerDamageCooldown)
            .Field("PlayerSlimeClearedCooldown", &GameConfig::PlayerSlimeClearedCooldown)
            .Field("PlayerInvulnerableTimeOnBattleStart", &GameConfig::PlayerInvulnerableTimeOnBattleStart)
            .Field("EpisodeDelayAfterCatchingKillingAllEnemies",
                   &GameConfig::EpisodeDelayAfterCatchingKillingAllEnemies)
            .Field("playerLevelConfigs", &GameConfig::playerLevelConfigs);
    }

    // The tuning asset: the one set, else GameManager.Instance's gameConfig (kept once found). Null outside the
    // gameplay scene when none was set.
    static GameConfig* Instance();
    static void Instance(GameConfig* config);

    // Seconds, by the override rule: the first entry whose catalogue episode is PlayerData.CurrentEpisodeFile.
    float GetPlayerDamageCooldown() const;
    float GetPlayerSlimeClearedCooldown() const;
    float GetEpisodeDelayAfterCatchingKillingAllEnemies() const;
    // PlayerHealth plus the battery prizes collected.
    int GetPlayerHealthWithExtraBatteries() const;

    void LoadContent(const Json& content, engine::LoadContext& ctx) override;

private:
    // The first matching override entry, or null. An entry indexing outside the catalogue never matches.
    const PlayerLevelConfigs* FindOverride() const;

    static inline Ref<GameConfig> _instance;
};
