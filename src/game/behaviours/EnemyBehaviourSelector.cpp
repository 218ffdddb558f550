/*
 * Switches one entry of a list on and the others off, in order or by a weighted draw, and can move
 * on after a set time. Awake sorts the entries and, for the draw, turns their probabilities into
 * running totals, so the order of the list must stay as it is afterwards. Enabling the selector
 * makes one selection; a timed tick moves on by disabling and enabling the selector again. The
 * group at the end instead restarts together those members that ran when it was created.
 */
#include "game/behaviours/EnemyBehaviourSelector.h"

#include <algorithm>

EnemyBehaviourSelector::EnablerBehaviour::EnablerBehaviour(EnemyBehaviour* behaviour, int order, float probability,
                                                           bool enabled, float duration)
    : behaviour(behaviour), order(order), probability(probability), enabled(enabled), duration(duration),
      bname(behaviour ? behaviour->Name : std::string()) {}

void EnemyBehaviourSelector::EnablerBehaviour::Describe(TypeBuilder<EnablerBehaviour>& t) {
    t.Field("behaviour", &EnablerBehaviour::behaviour)
        .Field("order", &EnablerBehaviour::order)
        .Field("probability", &EnablerBehaviour::probability)
        .Field("enabled", &EnablerBehaviour::enabled)
        .Field("duration", &EnablerBehaviour::duration)
        .Field("bname", &EnablerBehaviour::bname);
}

void EnemyBehaviourSelector::Describe(TypeBuilder<EnemyBehaviourSelector>& t) {
    t.Field("useTimedBehaviours", &EnemyBehaviourSelector::useTimedBehaviours)
        .Field("disableBehavioursIfNotRunning", &EnemyBehaviourSelector::disableBehavioursIfNotRunning)
        .Field("jumpToNextBehaviourIfBehaviourIndependentlyDisables",
               &EnemyBehaviourSelector::jumpToNextBehaviourIfBehaviourIndependentlyDisables)
        .Field("allowRepeatedBehaviours", &EnemyBehaviourSelector::allowRepeatedBehaviours)
        .Field("startingBehaviourIndex", &EnemyBehaviourSelector::startingBehaviourIndex)
        .Field("selectType", &EnemyBehaviourSelector::selectType)
        .Field("behaviours", &EnemyBehaviourSelector::behaviours);
    t.Method("ProceedToNextBehaviour", &EnemyBehaviourSelector::ProceedToNextBehaviour)
        .Method("ResetBehaviourOrderedIndex", &EnemyBehaviourSelector::ResetBehaviourOrderedIndex);
}

void EnemyBehaviourSelector::Awake() {
    EnemyBehaviour::Awake();
    const size_t n = behaviours.size();
    _candidates.reserve(n);
    if (n == 0) {
        Debug::LogWarning("No behaviours set on BehaviourSelector");
        LogGraphError("the selector has no entries; its selections do nothing.");
        return;
    }
    if (n == 1) LogGraphError("the selector has a single entry; every selection chooses it.");
    if (selectType == ESELECT_TYPE::ORDERED) {
        // Entries with equal order keep their authored sequence. The sort comes before the index
        // check, so startingBehaviourIndex counts in the sorted list.
        std::stable_sort(behaviours.begin(), behaviours.end(),
                         [](const EnablerBehaviour& a, const EnablerBehaviour& b) { return a.order < b.order; });
        if (startingBehaviourIndex < 0 || static_cast<size_t>(startingBehaviourIndex) >= n) {
            LogGraphError("startingBehaviourIndex " + std::to_string(startingBehaviourIndex) +
                          " is outside the entries; the first entry starts.");
            startingBehaviourIndex = 0;
        }
        // The next selection runs the entry at _lastOrderedIndex and advances it afterwards, so
        // the starting entry itself is not skipped.
        _lastOrderedIndex = CurrentOrderedIndex = startingBehaviourIndex;
    } else if (selectType == ESELECT_TYPE::RANDOM) {
        std::stable_sort(
            behaviours.begin(), behaviours.end(),
            [](const EnablerBehaviour& a, const EnablerBehaviour& b) { return a.probability < b.probability; });
        float sum = 0.0f;
        for (const EnablerBehaviour& e : behaviours)
            sum += e.probability;
        if (sum <= 0.0f) {
            LogGraphError("the probabilities add up to nothing; every entry gets an equal share.");
            for (EnablerBehaviour& e : behaviours)
                e.probability = 1.0f;
            sum = static_cast<float>(n);
        }
        // Weights that fall short are stretched to fill the range of the draw: 0.1 and 0.3 become
        // 0.25 and 0.75.
        if (sum < 1.0f) {
            Debug::LogWarning("Probabilities on " + GetGameObject().name + " not 100%.");
            for (EnablerBehaviour& e : behaviours)
                e.probability /= sum;
        } else if (sum > 1.0f + 1e-4f) {
            // Kept as given (the draw stays in 0 to 1), so the last entries are chosen less often than written.
            LogGraphError("the probabilities add up to " + std::to_string(sum) +
                          ", more than 1; the entries past 1 are chosen less often than written.");
        }
        float total = 0.0f;
        // Each entry now holds the upper end of its slice: weights 0.2, 0.3 and 0.5 become 0.2,
        // 0.5 and 1.0. The single weights are no longer stored, so this must run once only.
        for (EnablerBehaviour& e : behaviours) {
            total += e.probability;
            e.probability = total;
        }
        _maxProbability = 1.0f;
    }
    // Being marked as running has selected nothing yet, so the selector waits for a real
    // EnableBehaviour call.
    if (IsRunning) DisableBehaviour();
}

void EnemyBehaviourSelector::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    // Without entries the selector just stays running.
    if (behaviours.empty()) return;
    if (selectType == ESELECT_TYPE::ORDERED)
        SelectOrdered();
    else if (selectType == ESELECT_TYPE::RANDOM)
        SelectRandom();
    // Timed mode stays running because its ticks measure how long the entry has run.
    if (!useTimedBehaviours) DisableBehaviour();
}

void EnemyBehaviourSelector::SelectOrdered() {
    const int n = static_cast<int>(behaviours.size());
    if (n == 0) return;
    // The list may have become shorter since the last selection, so the order starts over when the
    // stored index no longer fits.
    if (_lastOrderedIndex < 0 || _lastOrderedIndex >= n) _lastOrderedIndex = 0;
    CurrentOrderedIndex = _lastOrderedIndex;
    // All entries stop before the chosen one starts, so a chosen entry that was already running is
    // stopped and enabled afresh. The size is read again on each pass in case switching a node
    // changes the list.
    for (int i = 0; i < static_cast<int>(behaviours.size()); ++i)
        if (EnemyBehaviour* b = behaviours[static_cast<size_t>(i)].behaviour.Get()) b->DisableBehaviour();
    if (CurrentOrderedIndex < static_cast<int>(behaviours.size()))
        if (EnemyBehaviour* chosen = behaviours[static_cast<size_t>(CurrentOrderedIndex)].behaviour.Get())
            chosen->EnableBehaviour();
    // _lastOrderedIndex really holds the next entry: with three entries and a start at 1 the
    // sequence is 1, 2, 0.
    if (++_lastOrderedIndex >= n) _lastOrderedIndex = 0;
}

void EnemyBehaviourSelector::SelectRandom() {
    const int n = static_cast<int>(behaviours.size());
    if (n == 0) return;
    // The draw falls into the slice of the first entry whose running total reaches it. With totals
    // 0.2, 0.5 and 1.0, a draw of 0.3 leaves entries 1 and 2, and entry 1 is taken; if entry 1 was
    // the previous choice, entry 2 is taken instead.
    const float r = Random::Range(0.0f, _maxProbability);
    _candidates.clear();
    for (int i = 0; i < n; ++i)
        if (behaviours[static_cast<size_t>(i)].probability >= r && i != _lastBehaviour) _candidates.push_back(i);
    // The draw can land in a slice that belongs to the previous choice with nothing above it. With
    // the same totals, a draw of 0.8 after entry 2 leaves no candidate, so the other entries are
    // all let in.
    if (_candidates.empty())
        for (int i = 0; i < n; ++i)
            if (i != _lastBehaviour) _candidates.push_back(i);
    // A single entry: it is the previous choice and the only one there is, so it is chosen again.
    if (_candidates.empty()) _candidates.push_back(_lastBehaviour < 0 ? 0 : _lastBehaviour);
    std::stable_sort(_candidates.begin(), _candidates.end(), [this](int a, int b) {
        return behaviours[static_cast<size_t>(a)].probability < behaviours[static_cast<size_t>(b)].probability;
    });
    int choice = _candidates.front();
    // After that fallback no total lies above the draw, so the candidate with the largest one is
    // taken: entry 1 in the example.
    if (_lastBehaviour >= 0 && n >= 2)
        choice = behaviours[static_cast<size_t>(choice)].probability > r ? _candidates.front() : _candidates.back();

    for (int i = 0; i < static_cast<int>(behaviours.size()); ++i) {
        EnemyBehaviour* b = behaviours[static_cast<size_t>(i)].behaviour.Get();
        if (!b) continue;
        // Switching follows the list, so entries behind the choice are stopped only after it has
        // started.
        if (i == choice)
            b->EnableBehaviour();
        else
            b->DisableBehaviour();
        // IsRunning is read after the call, so a node that has already stopped itself again is
        // reported as stopped.
        if (EventBehaviourChangedStatus.HasListeners()) EventBehaviourChangedStatus.Raise(b, b->IsRunning);
    }
    _lastBehaviour = choice;
}

void EnemyBehaviourSelector::BehaviourUpdate() {
    if (!useTimedBehaviours || behaviours.empty()) return;
    if (CurrentOrderedIndex < 0 || static_cast<size_t>(CurrentOrderedIndex) >= behaviours.size()) return;
    const EnablerBehaviour& entry = behaviours[static_cast<size_t>(CurrentOrderedIndex)];
    EnemyBehaviour* node = entry.behaviour.Get();
    if (!node) return;
    bool moveOn = false;
    // Time counts only while the node runs. A duration of 0 moves on at the first such tick; a
    // node that stopped by itself is left alone unless the jump flag is set.
    if (node->IsRunning) {
        _timePassed += Time::deltaTime;
        if (_timePassed >= entry.duration) {
            _timePassed = 0.0f;
            moveOn = true;
        }
    } else {
        moveOn = jumpToNextBehaviourIfBehaviourIndependentlyDisables;
    }
    if (moveOn) {
        // Disabling comes first because it clears the elapsed time, and enabling then makes the
        // next selection.
        DisableBehaviour();
        EnableBehaviour();
    }
}

void EnemyBehaviourSelector::DisableBehaviour() {
    EnemyBehaviour::DisableBehaviour();
    // Without this flag the chosen entry goes on running after its selector has stopped.
    if (disableBehavioursIfNotRunning)
        for (size_t i = 0; i < behaviours.size(); ++i)
            if (EnemyBehaviour* b = behaviours[i].behaviour.Get()) b->DisableBehaviour();
    _timePassed = 0.0f;
}

void EnemyBehaviourSelector::ProceedToNextBehaviour() {
    DisableBehaviour();
    EnableBehaviour();
}

void EnemyBehaviourSelector::ResetBehaviourOrderedIndex(std::string behaviourName) {
    if (behaviourName.empty()) {
        // The order restarts at entry 0, not at startingBehaviourIndex, and no node is switched
        // until the next selection.
        _lastOrderedIndex = CurrentOrderedIndex = 0;
        return;
    }
    // The match is by substring: "Phase" resets both "Phase 1" and "Phase 2".
    for (EnemyBehaviourSelector* s : GetGameObject().GetComponents<EnemyBehaviourSelector>())
        if (s->Name.find(behaviourName) != std::string::npos) s->_lastOrderedIndex = s->CurrentOrderedIndex = 0;
}

// ---- group ----

void EnemyBehaviourGroup::Describe(TypeBuilder<EnemyBehaviourGroup>& t) {
    t.Field("behaviours", &EnemyBehaviourGroup::behaviours).Field("ForceEnable", &EnemyBehaviourGroup::ForceEnable);
}

void EnemyBehaviourGroup::Awake() {
    EnemyBehaviour::Awake();
    _initIsRunningBehaviours.clear();
    // A missing member is stored as stopped rather than left out, so that positions in the two
    // lists keep matching.
    for (const Ref<EnemyBehaviour>& b : behaviours)
        _initIsRunningBehaviours.push_back(b && b->IsRunning);
    _ranAwake = true;
}

void EnemyBehaviourGroup::OnEnable() {
    // Stopping the members before their running states were recorded would make the group remember
    // them all as stopped.
    if (!_ranAwake) return;
    for (size_t i = 0; i < behaviours.size(); ++i)
        if (EnemyBehaviour* b = behaviours[i].Get()) b->ForceDisableBehaviour();
}

void EnemyBehaviourGroup::EnableBehaviour() {
    if (!_ranAwake) {
        if (!ForceEnable) return;
        // A group whose object was never active has no recorded states yet, so they are taken now,
        // before any member is switched.
        Awake();
    }
    EnemyBehaviour::EnableBehaviour();
    if (_initIsRunningBehaviours.size() != behaviours.size())
        LogGraphError("the members changed after the group was created; new members count as stopped.");
    for (size_t i = 0; i < behaviours.size(); ++i) {
        const bool wasRunning = i < _initIsRunningBehaviours.size() && _initIsRunningBehaviours[i];
        if (EnemyBehaviour* b = behaviours[i].Get(); b && wasRunning) b->EnableBehaviour();
    }
}

void EnemyBehaviourGroup::DisableBehaviour() {
    if (!_ranAwake) return;
    EnemyBehaviour::DisableBehaviour();
    for (size_t i = 0; i < behaviours.size(); ++i)
        if (EnemyBehaviour* b = behaviours[i].Get()) b->DisableBehaviour();
}
