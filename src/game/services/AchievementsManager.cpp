/*
 * Finds the scene's manager on demand, looks up achievements by id and passes completions on to
 * listeners.
 */
#include "game/services/AchievementsManager.h"

AchievementsManager* AchievementsManager::Instance() {
    // A failed search leaves the cache empty, so the next call searches again.
    if (!_instance) _instance = engine::FindObjectOfType<AchievementsManager>();
    return _instance.Get();
}

GameAchievement* AchievementsManager::GetAchievment(int id) const {
    // The first match wins, and the list keeps ownership.
    for (const auto& achievement : _achievements)
        if (achievement && achievement->ID() == id) return achievement.get();
    return nullptr;
}

std::string AchievementsManager::CurrentStore(const std::string&, const std::string& googlePlayID,
                                              const std::string&) const {
    return googlePlayID;
}

void AchievementsManager::AchievementCompleted(GameAchievement* achievment) {
    if (EventAchievementCompleted.HasListeners()) EventAchievementCompleted.Raise(achievment);
}
