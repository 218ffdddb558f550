/*
 * Declares a component that shares ownership of its achievements and hands out plain pointers to
 * them. Awake starts with an empty list, Add fills it, and lookups and the completion event work
 * with its entries.
 */
#pragma once
// The scene's list of achievements; it announces each completed one.
#include <memory>
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/services/GameAchievement.h"

class AchievementsManager : public engine::Component {
    NAURO_TYPE(AchievementsManager, engine::Component)
public:
    static inline engine::Event<GameAchievement*> EventAchievementCompleted;

    // The loaded scenes' manager, cached; a destroyed one counts as none.
    static AchievementsManager* Instance();

    const std::vector<std::shared_ptr<GameAchievement>>& Achievements() const { return _achievements; }
    // Neither null nor duplicate ids are refused; GetAchievment skips null entries.
    void Add(std::shared_ptr<GameAchievement> achievement) { _achievements.push_back(std::move(achievement)); }
    GameAchievement* GetAchievment(int id) const;
    std::string CurrentStore(const std::string& appStoreID, const std::string& googlePlayID,
                             const std::string& amazonStoreID) const;
    void AchievementCompleted(GameAchievement* achievment);

protected:
    // Anything added before Awake is dropped, so Add calls belong after it.
    void Awake() override { _achievements.clear(); }

private:
    std::vector<std::shared_ptr<GameAchievement>> _achievements;
    static inline Ref<AchievementsManager> _instance;
};
