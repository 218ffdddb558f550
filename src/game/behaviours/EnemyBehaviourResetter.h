#pragma once
// The stats nodes of the behaviour graph: setting one of the enemy's tuning values by name, and resetting the
// enemy with the next set of parameters (a new phase).
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

// One-shot: writes one of a fixed table of the enemy's tuning fields, named by content. Only those nine fields can
// be reached; any other name is a logged content error.
class EnemyBehaviourSetStats : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourSetStats, EnemyBehaviour)
public:
    struct StatData {
        std::string varName;
        std::string strValue;
        float fValue = 0.0f;
        bool bValue = false;
        int iValue = 0;
        static void Describe(TypeBuilder<StatData>& t);
    };

    // The names the node can set, for the graph editor.
    std::vector<std::string> StatNames;
    StatData statData;

    EnemyBehaviourSetStats();
    static void Describe(TypeBuilder<EnemyBehaviourSetStats>& t);

    void BehaviourUpdate() override {}
    void EnableBehaviour() override;
};

class EnemyBehaviourResetter : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourResetter, EnemyBehaviour)
public:
    struct Properties {
        int initHealth = 0;
        int scoreOnShoot = 0; // not read
        int scoreOnKill = 0;  // not read
        float defenseModifier = 0.0f;
        bool isUnkillable = false;
        float attackMultiplier = 1.0f;
        float speedMultiplier = 1.0f;

        Properties() = default;
        Properties(int initHealth, int scoreOnShoot, int scoreOnKill, bool isUnkillable, float attackMultiplier,
                   float speedMultiplier, float defenseModifier);
        static void Describe(TypeBuilder<Properties>& t);
    };

    // Raised after every reset with parameters; every running triggerable node of every enemy hears it.
    static inline Event<> EventEnemyResetWithParameters;

    // Index 0 is the base set; the node applies 1, 2, ... in turn and repeats the last.
    std::vector<Properties> resetPropertiesList;

    static void Describe(TypeBuilder<EnemyBehaviourResetter>& t);

    // On its first tick after being enabled: the next set, then the node stops.
    void BehaviourUpdate() override;
    // The enemy's full reset brings the counter back to 1, but only after SetCanReset.
    void Reset() override;
    // Applies the base set at once and lets the next full reset start the phases again.
    void SetCanReset();
    int Counter() const { return _counter; }

protected:
    void Awake() override;

private:
    void ApplySet(int index);

    int _counter = 1;
    bool _canResetSelf = false;
};
