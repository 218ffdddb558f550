/*
 * Moves one achievement's progress towards its goal and, on the step that reaches it, clamps,
 * saves and announces it.
 */
#include "game/services/GameAchievement.h"

#include "game/services/AchievementsManager.h"

GameAchievement::GameAchievement(int id, std::string storeID, int goal, int currentValue)
    : _id(id), _storeID(std::move(storeID)), _goal(goal), _currentValue(currentValue), _completed(currentValue >= goal),
      _oldValue(currentValue) {}

void GameAchievement::CurrentValue(int value) {
    if (ValueChangeCheck(value)) return;
    _currentValue = value;
    if (value < _goal) return;
    _currentValue = _goal;
    // Set before the calls below, so the base check refuses a nested change made from them. With
    // goal 10, setting 12 from 7 stores 10 and completes.
    _completed = true;
    RemovePointer();
    SaveData();
    // Without a manager in the scene the completion is kept, just not announced.
    if (AchievementsManager* manager = AchievementsManager::Instance())
        manager->AchievementCompleted(this);
    else
        Debug::LogWarning("No AchievementsManager in the scene to announce achievement " + std::to_string(_id));
}

void GameAchievement::SaveData() {
    if (_oldValue != _currentValue) _oldValue = _currentValue;
}
