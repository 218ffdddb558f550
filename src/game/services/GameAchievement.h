#pragma once
// One achievement with a goal. Progress only goes up; reaching the goal completes it once and announces it
// through the scene's AchievementsManager. Concrete achievements say what counts (AddPointer, RemovePointer).
#include <string>

class GameAchievement {
public:
    virtual ~GameAchievement() = default;

    int ID() const { return _id; }
    const std::string& StoreID() const { return _storeID; }
    int Goal() const { return _goal; }
    bool Completed() const { return _completed; }
    int CurrentValue() const { return _currentValue; }
    // Refused when completed or not above the current value; at or past the goal, clamped and completed.
    void CurrentValue(int value);

    // Remembers the current value as the saved one (nothing is stored anywhere yet).
    virtual void SaveData();

protected:
    GameAchievement(int id, std::string storeID, int goal, int currentValue);
    // True refuses the change.
    virtual bool ValueChangeCheck(int value) const { return _completed || _currentValue >= value; }
    virtual void AddPointer() = 0;
    virtual void RemovePointer() = 0;

    int _id = 0;
    std::string _storeID;
    int _goal = 0;
    int _currentValue = 0;
    bool _completed = false;
    int _oldValue = 0;
};
