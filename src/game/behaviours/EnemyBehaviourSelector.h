#pragma once
// The selector keeps exactly one of several nodes switched on, chosen at random by probability or in a fixed
// order, optionally for a set time each; the group switches a set of nodes together.
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourSelector : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourSelector, EnemyBehaviour)
public:
    enum class ESELECT_TYPE { RANDOM = 0, ORDERED = 1 };

    struct EnablerBehaviour {
        Ref<EnemyBehaviour> behaviour;
        int order = 0;
        // A random selector holds the cumulative probability here after its creation.
        float probability = 0.0f;
        bool enabled = false; // not read
        // Seconds of game time the node runs in timed mode.
        float duration = 0.0f;
        std::string bname; // not read

        EnablerBehaviour() = default;
        EnablerBehaviour(EnemyBehaviour* behaviour, int order, float probability, bool enabled, float duration);
        static void Describe(TypeBuilder<EnablerBehaviour>& t);
    };

    // Raised for each entry a random selection switched: the node and whether it now runs.
    Event<EnemyBehaviour*, bool> EventBehaviourChangedStatus;

    bool useTimedBehaviours = false;
    bool disableBehavioursIfNotRunning = false;
    bool jumpToNextBehaviourIfBehaviourIndependentlyDisables = false;
    // Carried; a random selection never repeats the previous choice while another entry exists.
    bool allowRepeatedBehaviours = false;
    int startingBehaviourIndex = 0;
    ESELECT_TYPE selectType = ESELECT_TYPE::RANDOM;
    std::vector<EnablerBehaviour> behaviours;
    // The index of the entry the timed mode watches.
    int CurrentOrderedIndex = 0;

    static void Describe(TypeBuilder<EnemyBehaviourSelector>& t);

    void BehaviourUpdate() override;
    // One selection; without timed mode the selector then switches itself off again.
    void EnableBehaviour() override;
    void DisableBehaviour() override;

    void ProceedToNextBehaviour();
    // Back to the first ordered entry: this selector for an empty name, else every selector on this object whose
    // Name contains behaviourName.
    void ResetBehaviourOrderedIndex(std::string behaviourName);
    float GetTimePassed() const { return _timePassed; }
    // The previous random choice (an index into behaviours), or -1.
    int LastChoice() const { return _lastBehaviour; }

protected:
    void Awake() override;

private:
    void SelectOrdered();
    void SelectRandom();

    int _lastBehaviour = -1;
    int _lastOrderedIndex = 0;
    float _maxProbability = 1.0f;
    float _timePassed = 0.0f;
    // Candidate indices of a random selection, kept so a selection allocates nothing.
    std::vector<int> _candidates;
};

class EnemyBehaviourGroup : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourGroup, EnemyBehaviour)
public:
    std::vector<Ref<EnemyBehaviour>> behaviours;
    // Lets the group work even when its object never became active.
    bool ForceEnable = false;

    static void Describe(TypeBuilder<EnemyBehaviourGroup>& t);

    void BehaviourUpdate() override { EnemyBehaviour::BehaviourUpdate(); }
    // Runs the members that were running when the group was created.
    void EnableBehaviour() override;
    void DisableBehaviour() override;

protected:
    void Awake() override;
    // Every member stops whenever the object becomes active.
    void OnEnable() override;

private:
    std::vector<bool> _initIsRunningBehaviours;
    bool _ranAwake = false;
};
