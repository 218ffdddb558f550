/*
 * Answers achievement queries at once with an empty list, and score queries likewise only while
 * signed out.
 */
#include "game/services/GameServicesPlugin.h"

void GameServicesPlugin::GetAllAchievements(const std::function<void(std::vector<AchievementDescription>)>& callback) {
    if (callback) callback({});
}

void GameServicesPlugin::GetAllScores(int, const std::function<void(std::vector<Score>)>& callback) {
    if (!_authenticated && callback) callback({});
}
