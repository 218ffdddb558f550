#pragma once
// The store's game-services plug-in (sign-in, achievements, leaderboards). Without a game-services library
// it only keeps its signed-in flag and answers what it can answer at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/services/PluginsController.h"

class GameAchievement;

// What the platform's game-services interface says of one achievement and of one score.
struct AchievementDescription {
    std::string id;
    std::string title;
    bool unlocked = false;
};
struct Score {
    std::string userID;
    std::int64_t value = 0;
    int rank = 0;
};

class GameServicesPlugin : public BasePlugin {
    NAURO_TYPE(GameServicesPlugin, BasePlugin)
public:
    static inline engine::Event<> EventConnected;
    static inline engine::Event<std::vector<AchievementDescription>> EventAchievementsSynced;

    int amazon_signature = 0;
    int google_signature = 0;

    static void Describe(engine::TypeBuilder<GameServicesPlugin>& t) {
        t.Field("amazon_signature", &GameServicesPlugin::amazon_signature)
            .Field("google_signature", &GameServicesPlugin::google_signature);
    }

    static GameServicesPlugin* Instance() { return LookUpPlugin(_instance); }

    bool IsInitialized() const override { return true; }
    bool Authenticated() const { return _authenticated; }
    void Connect() { _authenticated = true; }
    void Disconnect() { _authenticated = false; }
    // Answers at once, with an empty list.
    void GetAllAchievements(const std::function<void(std::vector<AchievementDescription>)>& callback);
    void UpdateAchievement(const GameAchievement&) {}
    // Answers at once with an empty list when not signed in; when signed in the answer would be the
    // library's, so none comes: callers must not wait for it.
    void GetAllScores(int levelID, const std::function<void(std::vector<Score>)>& callback);
    void UpdateScore(const std::string&, int) {}
    void ShowAchievemets() { _authenticated = true; }
    void ShowLeaderboards() {}

protected:
    void Awake() override { _authenticated = false; }
    void Start() override { _authenticated = true; }

private:
    bool _authenticated = false;
    static inline Ref<GameServicesPlugin> _instance;
};
